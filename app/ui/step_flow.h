#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra {

namespace StepState {
Q_NAMESPACE
QML_ELEMENT
enum Value { Indexed, Editing, Complete, Disabled, Error };
Q_ENUM_NS(Value)
} // namespace StepState

// A multi-step form's step seen from its current step: editing when it is
// the current one, complete before it, indexed after it; a step's content
// is built once the current step has reached it.
StepState::Value stepStateOf(int currentStep, int index);
bool isStepActive(int currentStep, int index);

// What a stepper shows: the current step's body only, a header per step
// and the marks in the step circles. The screen's controller moves the
// current step with next() and previous(); taps on headers never do.
class StepFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int currentStep READ currentStep WRITE setCurrentStep NOTIFY currentStepChanged FINAL)
    Q_PROPERTY(bool atFirst READ atFirst NOTIFY currentStepChanged FINAL)
    Q_PROPERTY(bool atLast READ atLast NOTIFY currentStepChanged FINAL)
    Q_PROPERTY(QVariantList states READ states NOTIFY stepStatesChanged FINAL)

public:
    using QObject::QObject;

    int count() const { return int(m_states.size()); }
    void setCount(int count);
    int currentStep() const { return m_current; }
    void setCurrentStep(int step);
    bool atFirst() const { return m_current == 0; }
    bool atLast() const { return m_current >= count() - 1; }
    QVariantList states() const;

    Q_INVOKABLE bool next();
    Q_INVOKABLE bool previous();

    Q_INVOKABLE zivra::StepState::Value stepState(int index) const;
    Q_INVOKABLE void setStepState(int index, zivra::StepState::Value state);
    // Error marks: the state before the error comes back when it is cleared.
    Q_INVOKABLE void markError(int index);
    Q_INVOKABLE void clearError(int index);

    Q_INVOKABLE bool isActive(int index) const { return index == m_current; }
    Q_INVOKABLE static bool isHeaderTappable(zivra::StepState::Value state) { return state != StepState::Disabled; }
    // "number", "edit", "check" or "error"
    Q_INVOKABLE static QString markOf(zivra::StepState::Value state);
    Q_INVOKABLE bool hasConnectorAbove(int index) const { return index > 0; }
    Q_INVOKABLE bool hasConnectorBelow(int index) const { return index < count() - 1; }

Q_SIGNALS:
    void countChanged();
    void currentStepChanged();
    void stepStatesChanged();

private:
    QList<StepState::Value> m_states;
    QList<StepState::Value> m_beforeError;
    int m_current = 0;
};

} // namespace zivra
