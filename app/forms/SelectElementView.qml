import QtQuick
import Zivra.Ui
import Zivra.Forms

// A dropdown of the options (none with fewer than two), then the chosen
// option's nested form.
Column {
    id: view

    required property SelectElement element

    DropdownFormField {
        visible: view.element.options.length >= 2
        width: parent.width
        objectName: "formSelect_" + view.element.itemId
        items: view.element.enabled ? view.element.choiceItems : []
        hint: view.element.label
        selectedText: view.element.chosenIndex >= 0 ? view.element.options[view.element.chosenIndex].name : ""
        initialValue: view.element.chosenIndex >= 0 ? view.element.chosenIndex : undefined
        validateOnInteraction: true
        validator: v => view.element.checkChoice(v === undefined ? -1 : v)
        shownError: view.element.error
        onChanged: v => view.element.choose(v)
    }
    NestedFormView {
        width: parent.width
        builder: view.element.childBuilder
        shown: view.element.showsNested
    }
}
