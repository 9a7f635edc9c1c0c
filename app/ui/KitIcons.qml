pragma Singleton
import QtQuick

// The icons the views draw for a fixed meaning, by the code point of the
// installed icon font. Each line ends with the font's own name for the
// glyph: the icon test shapes that name with the font and checks that it
// draws the same glyph, so a code point of another icon set (a calendar
// that draws "location off") cannot slip in.
QtObject {
    // Navigation and headers.
    readonly property string back: "\ue5c4"            // arrow_back
    readonly property string close: "\ue5cd"           // close
    readonly property string forward: "\ue5c8"         // arrow_forward
    readonly property string hintStart: "\ue5cb"       // chevron_left
    readonly property string hintEnd: "\ue5cc"         // chevron_right
    readonly property string expand: "\ue5cf"          // expand_more
    readonly property string collapse: "\ue5ce"        // expand_less
    readonly property string trendArrow: "\ue2ea"      // arrow_back_ios_new
    readonly property string fullScreen: "\ue5d0"      // fullscreen
    readonly property string fullScreenExit: "\ue5d1"  // fullscreen_exit

    // Fields and rules.
    readonly property string calendar: "\ue935"        // calendar_today
    readonly property string reveal: "\ue8f4"          // visibility
    readonly property string conceal: "\ue8f5"         // visibility_off
    readonly property string ruleMet: "\ue86c"         // check_circle
    readonly property string ruleUnmet: "\ue5c9"       // cancel
    readonly property string edit: "\ue3c9"            // edit
    readonly property string remove: "\ue872"          // delete
    readonly property string details: "\ue88e"         // info
    readonly property string pin: "\uf10d"             // push_pin
    readonly property string history: "\ue889"         // history
    readonly property string period: "\ue916"          // date_range

    // The map.
    readonly property string mapLayers: "\ue53b"       // layers
    readonly property string myLocation: "\ue55c"      // my_location

    // Dialogs of a new version.
    readonly property string newUpdate: "\ue62a"       // system_update
    readonly property string whatsNew: "\ue031"        // new_releases

    // Gifts.
    readonly property string gift: "\ue8f6"            // card_giftcard

    // The gold platform's tabs.
    readonly property string goldHome: "\ue88a"        // home
    readonly property string goldCharts: "\ue6e1"      // show_chart
    readonly property string goldFeeds: "\uf009"       // feed
    readonly property string goldHistory: "\ue889"     // history

    // Cards.
    readonly property string createSupplementary: "\ue147" // add_circle
    readonly property string rechargeCard: "\ueb86"    // add_card
    readonly property string transferAmounts: "\ue8d4" // swap_horiz
    readonly property string requestStatement: "\ue0be" // email
    readonly property string walletPicture: "\ue3f4"   // image

    // The account upgrade's benefits.
    readonly property string transferMoney: "\ue163"   // send
    readonly property string sendGifts: "\ue8f6"       // card_giftcard
    readonly property string payBills: "\uef6e"        // receipt_long
    readonly property string manageAccount: "\ue850"   // account_balance_wallet
}
