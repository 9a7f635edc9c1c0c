/*
 * Holds the fixed list of pictures a wallet can choose from and derives keywords, glyph and tint
 * from a picture's file name. The list is joined with a small table of known words on the first
 * request for the catalogue, and later calls share that result. The glyph and tint lookups first
 * ask the membership test, which is itself filled from the catalogue, so a first call to either
 * builds both. The file name is the key throughout, so its exact spelling matters in the tables
 * too.
 */
#include "wallet_icon_catalog.h"

#include <QHash>

namespace zivra::cards {

namespace {

// The pictures in display order.
constexpr const char *kImages[] = {
    "air-hockey.png", "anchor.png", "antivirus.png", "balloons.png",
    "barber.png", "baseball-player.png", "beach-umbrella.png", "bicycle.png",
    "bills.png", "binoculars.png", "birdhouse.png", "bookshelf.png",
    "bouquet.png", "box.png", "briefcase.png", "bubble-tea.png",
    "butterfly.png", "cactus.png", "cake.png", "calculator.png",
    "calendar.png", "camera.png", "campfire.png", "candy.png",
    "car(1).png", "car(2).png", "car-key.png", "car.png",
    "cards.png", "cat.png", "chef-hat.png", "chess.png",
    "cleaning.png", "clipboard.png", "clock.png", "clothes-hanger.png",
    "coconut-tree.png", "code.png", "coffee-cup.png", "coffee.png",
    "color-palette.png", "compass.png", "confetti.png", "construction-helmet.png",
    "cowboy-hat.png", "credit-card.png", "cricket-bat.png", "cupcake.png",
    "cutlery.png", "dental-care.png", "desktop-computer.png", "diamond.png",
    "dice.png", "dog.png", "donut.png", "double-bed.png",
    "dress.png", "dvd.png", "earth.png", "emergency-exit.png",
    "envelope.png", "essay.png", "extinguisher.png", "face-mask.png",
    "fast-food.png", "favourite.png", "feeding-bottle.png", "fireplace.png",
    "fish.png", "fishing-rod.png", "flashlight.png", "flat-tire.png",
    "flower.png", "folder.png", "food-tray.png", "fried-potatoes.png",
    "fruit.png", "gamepad.png", "garden-hose.png", "gas-station.png",
    "gears.png", "gift.png", "golf-ball.png", "golf.png",
    "graduation.png", "groceries.png", "guitar.png", "haircut.png",
    "hamster.png", "hand-fan.png", "headphones.png", "healthcare-and-medical.png",
    "hearing-aid.png", "heart.png", "helicopter.png", "high-heels.png",
    "hiking-backpack.png", "hockey-stick.png", "home2.png", "hoodie.png",
    "house.png", "ice-cream-cup.png", "idea.png", "image.png",
    "investment.png", "key.png", "kite.png", "laptop.png",
    "lighthouse.png", "lightning-bolt.png", "locomotive.png", "magnifying-glass.png",
    "make-up.png", "makeup(1).png", "makeup.png", "map.png",
    "mixer.png", "money-bag.png", "money-bag2.png", "money.png",
    "music.png", "necklace.png", "noodles.png", "note.png",
    "oldschool-telephone.png", "open-book.png", "open-email.png", "padlock.png",
    "parking.png", "pen.png", "pencil.png", "piano.png",
    "picnic.png", "piggy-bank.png", "pizza.png", "plane.png",
    "plant.png", "popcorn.png", "popsicle.png", "price-tag.png",
    "pumpkin.png", "recycling.png", "rent.png", "robot.png",
    "safety-helmet.png", "bank.png", "sandals.png", "school-backpack.png",
    "science.png", "settings.png", "shopping.png", "smartphone.png",
    "sneakers.png", "snooker.png", "snorkling.png", "snowman.png",
    "socket.png", "speaker.png", "sports.png", "target.png",
    "teddy-bear.png", "telescope.png", "tie.png", "tram.png",
    "trash.png", "tree.png", "trophy.png", "tshirt.png",
    "umbrella.png", "user.png", "vision.png", "wallet.png",
    "washing-machine.png", "watch.png", "watering-can.png", "weight.png",
    "yarn-ball.png", "cottage.png", "furniture.png", "shopping-cart.png",
    "crypto.png", "media-content.png", "television.png", "radio.png",
    "feathers.png", "skincare.png", "toiletries.png", "pet-bowl.png",
    "location-pin.png", "sticky-notes.png", "bill.png", "coin.png",
    "rainbow.png", "rain.png", "cloudy.png", "tickets.png",
    "celebration.png", "package.png", "cabin.png", "limousine.png",
    "parents.png", "dollar-coin.png", "cash-bill-dollar.png", "internet-globe.png",
    "checker-chess-board.png", "portable-game-console.png", "bowling.png", "cap.png",
    "winter-hat.png", "top-hat.png", "charts.png", "tea.png",
    "ball.png", "apple.png", "keyboard.png", "fuel.png",
    "gasoline.png", "organic-food.png", "salad.png", "healthy-food.png",
    "tablet.png", "exchange-arrows-circle.png", "exchange-arrows.png", "back-undo-arrow.png",
    "taxi(1).png", "taxi(2).png", "reload.png", "sandwich.png",
    "subscription.png", "microphone.png", "church.png", "motor-bike(1).png",
    "motor-bike(2).png", "school-bus.png", "delivery-truck.png", "orange-juice.png",
    "bottles.png", "sauces.png", "grill.png", "theatre.png",
    "glass.png", "fizzy-drink.png", "sushi.png", "taco.png",
    "wifi.png", "fried-egg.png", "car-charging-station.png", "battery-charge.png",
    "eggs.png", "shrimp.png", "raw-meat.png", "bread.png",
    "3d-printer.png", "milk.png", "magic-box.png", "decrease.png",
    "increase.png", "house(1).png", "water-bottle.png", "glass-of-water.png",
    "cookies.png", "paper-bill.png", "paper-ticket.png", "gas-valve.png",
    "water-tap.png", "atm-machine(2).png", "atm-machine(1).png", "sim-card.png",
    "christmas-tree.png", "confetti(2).png", "safe-box.png", "security-box.png",
};

// The rows whose words and category are known; every other row has its
// file name as its only word and no category.
struct KnownRow
{
    // Must spell the file name exactly as the picture list does, since buildCatalog looks the row
    // up by it. A row with a name outside that list is loaded but has no effect.
    const char *image;
    const char *category;
    // Replaces the derived word rather than adding to it, so a new row has to repeat the file
    // name's own words, as "air hockey" does for air-hockey.png.
    QStringList keywords;
};

QList<KnownRow> knownRows()
{
    return {
        {"air-hockey.png", "Entertainment",
         {"air hockey", "fun", "game", "table", "sport", "competition", "puck", "stick", "arcade", "entertainment"}},
        {"bicycle.png", "transportation",
         {"bicycle", "ride", "exercise", "outdoor", "transportation", "transit", "green", "travel", "eco friendly",
          "two wheeler", "commute", "biking", "bike"}},
        {"settings.png", "Settings",
         {"settings", "cog", "gear", "control", "preferences", "configure", "options", "adjust", "customize", "setup",
          "utilities", "handyman", "gears", "mechanics", "engineering", "machinery", "industry", "technology", "machine",
          "parts", "work", "tools"}},
        {"sauces.png", "Sauces",
         {"sauces", "condiments", "sauce", "flavoring", "cooking", "culinary", "food", "seasoning", "dressings", "flavor",
          "drinks", "bottles", "drinks", "refreshment", "beverage", "beer", "drink", "alcohol", "bar", "pub", "cocktail",
          "bar"}},
        {"confetti(2).png", "Parties",
         {"confetti(2)", "confetti", "celebration", "party", "event", "festive", "colorful", "paper", "fun", "scattered"}},
    };
}

// Walks the picture list and looks names up in the known rows, not the other way round, so the
// result has one entry per listed picture, in list order, whether or not words are known for it.
// It must not call walletIconCatalog or isCatalogImage: both wait on this function through a
// static's first initialisation, and re-entering that is undefined behaviour.
QList<WalletIconEntry> buildCatalog()
{
    QHash<QString, KnownRow> known;
    for (const KnownRow &row : knownRows())
        known.insert(QString::fromLatin1(row.image), row);
    QList<WalletIconEntry> rows;
    for (const char *image : kImages) {
        WalletIconEntry entry;
        entry.image = QString::fromLatin1(image);
        // Keywords and category are taken together from the known row; in the other branch the
        // category stays a null string.
        if (const auto it = known.constFind(entry.image); it != known.cend()) {
            entry.keywords = it->keywords;
            entry.category = QString::fromLatin1(it->category);
        } else {
            // cricket-bat.png gives the one keyword "cricket bat", and car(1).png gives "car(1)".
            entry.keywords = {firstKeyword(entry.image)};
        }
        rows.append(entry);
    }
    return rows;
}

// The first group whose word the file name holds gives the picture's icon.
struct GlyphGroup
{
    // Drawn as one UTF-16 unit through a cast to char16_t, so a value above 0xFFFF would be cut to
    // a different character.
    uint glyph;
    // Compared as plain substrings, case-sensitive, so "cake" also finds cupcake.png and "sport"
    // finds sports.png. Short words reach into longer names, and a new one should be tried against
    // the whole picture list.
    QStringList words;
};

const QList<GlyphGroup> &glyphGroups()
{
    // Order decides where a name fits two groups. school-bus.png holds "bus" from the first group
    // and "school" from a later one and so gets 0xE531; christmas-tree.png gets 0xE8F6 through
    // "christmas" before "tree" is reached. Moving a group, or adding a word to an early one, can
    // change icons that already matched further down.
    static const QList<GlyphGroup> groups{
        {0xE531, {"car", "taxi", "limousine", "bus", "tire", "truck"}},
        {0xE539, {"plane", "helicopter"}},
        {0xE52F, {"bicycle", "motor-bike"}},
        {0xE570, {"locomotive", "tram"}},
        {0xE546, {"gas", "fuel"}},
        {0xE84F, {"bank", "atm"}},
        {0xE897, {"padlock", "key", "safe", "security", "antivirus"}},
        {0xE227, {"money", "coin", "cash", "bill", "wallet", "piggy", "investment", "crypto", "dollar", "exchange", "price"}},
        {0xE88A, {"house", "home", "cottage", "cabin", "rent", "bed", "furniture", "fireplace"}},
        {0xE80C, {"school", "graduation", "essay", "book", "science", "calculator"}},
        {0xE7E9, {"cake", "cupcake", "donut", "candy", "cookies", "ice-cream", "popsicle", "pumpkin"}},
        {0xE541, {"coffee", "tea", "juice", "bottle", "glass", "drink", "water", "milk"}},
        {0xE56C, {"pizza", "food", "noodles", "sushi", "taco", "sandwich", "salad", "cutlery", "potatoes", "egg", "meat",
                  "shrimp", "bread", "chef", "fruit", "apple", "sauces", "grill", "popcorn", "fish", "groceries"}},
        {0xE8F6, {"gift", "confetti", "balloons", "celebration", "christmas", "magic", "trophy"}},
        {0xE87D, {"heart", "favourite"}},
        {0xE91D, {"dog", "cat", "hamster", "pet", "butterfly", "birdhouse", "feathers", "yarn"}},
        {0xE405, {"music", "guitar", "piano", "headphones", "speaker", "microphone", "radio", "mixer"}},
        {0xE338, {"game", "dice", "cards", "chess", "snooker", "bowling", "hockey", "console", "kite", "teddy"}},
        {0xEB43, {"sport", "ball", "golf", "cricket", "baseball", "weight", "sneakers", "fishing"}},
        {0xE325, {"phone", "smartphone", "telephone", "sim"}},
        {0xE31E, {"laptop", "computer", "keyboard", "tablet", "code", "robot", "printer", "dvd", "wifi", "internet"}},
        {0xE3B0, {"camera", "image", "telescope", "binoculars", "vision"}},
        {0xE545, {"tree", "plant", "flower", "bouquet", "cactus", "garden", "watering", "recycling", "earth"}},
        {0xEB3E, {"beach", "umbrella", "snorkling", "anchor", "lighthouse", "compass", "map", "hiking", "campfire",
                  "picnic", "snowman", "rain", "cloud", "rainbow", "location"}},
        {0xE8CC, {"shopping", "box", "package", "bag"}},
        {0xE548, {"health", "dental", "medical", "mask", "hearing", "extinguisher", "emergency", "safety", "helmet",
                  "feeding"}},
        {0xE41D, {"dress", "tshirt", "hoodie", "tie", "hat", "cap", "heels", "sandals", "clothes", "necklace", "diamond",
                  "watch", "make-up", "makeup", "skincare", "barber", "haircut", "hand-fan", "toiletries"}},
        {0xE8B8, {"settings", "gears", "construction", "socket", "battery", "charging", "lightning", "idea", "flashlight",
                  "valve", "tap", "washing", "cleaning", "trash"}},
        {0xE333, {"television", "media", "theatre", "tickets", "ticket"}},
        {0xE878, {"calendar", "clock", "subscription", "reload", "undo"}},
        {0xE3C9, {"pen", "pencil", "note", "clipboard", "folder", "envelope", "email", "color-palette", "briefcase"}},
    };
    return groups;
}

} // namespace

QString walletIconGlyph(const QString &image)
{
    if (!isCatalogImage(image))
        return QString();
    // Relies on the membership test above: the listed names end in the four characters ".png", and
    // chopped must not be asked for more characters than the string has.
    const QString name = image.chopped(4);
    for (const GlyphGroup &group : glyphGroups()) {
        for (const QString &word : group.words) {
            if (name.contains(word))
                return QString(QChar(char16_t(group.glyph)));
        }
    }
    // Reached by names that hold none of the words, such as target.png.
    return QString(QChar(char16_t(0xE850))); // a wallet: the goal itself
}

// The tint follows from the name alone, with no table to maintain, so two pictures may share one.
// It is the same for a name as long as the program runs.
QString walletIconTint(const QString &image)
{
    // The hash is taken modulo the length of this list, so adding or removing a colour can
    // reassign pictures throughout the catalogue.
    static const QStringList tints{"#E57373", "#64B5F6", "#81C784", "#FFB74D", "#BA68C8", "#4DB6AC", "#F06292", "#A1887F"};
    if (!isCatalogImage(image))
        return QString();
    // The remainder is between 0 and 7, a valid index: a hash of 13, for example, gives 5 and so
    // "#4DB6AC". The modulo is done unsigned and before the cast to int, so the index cannot turn
    // negative.
    return tints.at(int(qHash(image, 7) % uint(tints.size())));
}

// Turns a file name into readable words: motor-bike(1).png becomes "motor bike(1)". The suffix is
// cut just when it is there, so a name without it keeps its full length and an empty name stays
// empty.
QString firstKeyword(const QString &image)
{
    QString word = image;
    if (word.endsWith(QLatin1String(".png")))
        word.chop(4);
    return word.replace(QLatin1Char('-'), QLatin1Char(' '));
}

// Callers may hold the reference, or one to an entry, until the program ends, since the list is
// const and built once. Positions are those of the picture list, and the icon model uses them as
// its row numbers.
const QList<WalletIconEntry> &walletIconCatalog()
{
    static const QList<WalletIconEntry> catalog = buildCatalog();
    return catalog;
}

// Exact, case-sensitive match against the listed file names; an empty string or a name without
// ".png" fails.
bool isCatalogImage(const QString &image)
{
    // A set is kept beside the list so that the glyph and tint lookups do not compare against the
    // whole list on each call. Filling it from the catalogue keeps the two in step when pictures
    // are added.
    static const QSet<QString> images = [] {
        QSet<QString> set;
        for (const WalletIconEntry &entry : walletIconCatalog())
            set.insert(entry.image);
        return set;
    }();
    return images.contains(image);
}

} // namespace zivra::cards
