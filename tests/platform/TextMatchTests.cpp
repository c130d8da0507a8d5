#include "platform/store/TextMatch.h"

#include <gtest/gtest.h>

TEST(TextMatch, CaseAndDiacriticInsensitiveOperators)
{
    using namespace TextMatch;
    struct Case {
        const char* op;
        QVariant text;
        const char* pattern;
        bool expected;
        int options = CaseAndDiacriticInsensitive;
    };
    const Case cases[] = {
        { "equals", "Zoë", "ZOE", true },
        { "equals", "Zoë", "ZOE", false, CaseInsensitive },
        { "equals", "Ørsted", "orsted", true },
        { "equals", "Straße", "STRASSE", false },
        { "equals", "Anne", "Anna", false },
        { "contains", "John (Jo) Smith", "(jo", true },
        { "contains", "Bjorn Asmith", " sm", false },
        { "contains", "Müller-Lüdenscheidt", "LUDEN", true },
        { "contains", "Muller", "ü", true },
        { "beginsWith", "Émile Zola", "emi", true },
        { "beginsWith", "Émile Zola", "Zola", false },
        { "endsWith", "Émile Zola", "ZOLA", true },
        { "like", "Smith, John", "smith*", true },
        { "like", "Smith, John", "*JOHN", true },
        { "like", "Smith", "Sm?th", true },
        { "like", "Smyth", "Sm?th", true },
        { "like", "Smith", "Sm?", false },
        { "like", "Smith", "*", true },
        { "like", "", "*", true },
        { "like", "Smith", "", false },
        { "like", "aXbXc", "a*b*c", true },
        { "like", "aXbXd", "a*b*c", false },
        { "like", "Ångström", "ang*strom", true },
        // numbers meet text operators as their decimal text
        { "contains", 1901, "90", true },
        { "beginsWith", 1901, "19", true },
        { "equals", qlonglong(42), "42", true },
        { "like", 1850, "18?0", true },
        { "equals", 2.5, "2.5", true },
        { "equals", QVariant(), "", true },
    };
    for (const Case& c : cases) {
        const QString op = c.op;
        bool got = false;
        if (op == "equals")
            got = equals(c.text, c.pattern, c.options);
        else if (op == "contains")
            got = contains(c.text, c.pattern, c.options);
        else if (op == "beginsWith")
            got = beginsWith(c.text, c.pattern, c.options);
        else if (op == "endsWith")
            got = endsWith(c.text, c.pattern, c.options);
        else
            got = like(c.text, c.pattern, c.options);
        EXPECT_EQ(got, c.expected) << c.op << " '" << qPrintable(c.text.toString()) << "' '" << c.pattern << "'";
    }
}

// Texts of Latin letters fold through a table of characters: it must give what normalizing the whole text gives
// (a Greek letter at the end sends the same text the long way).
TEST(TextMatch, FoldsLatinTextsAsNormalizingThemDoes)
{
    QString latin;
    for (char16_t c = 0x20; c < 0x250; ++c)
        if (c < 0x7F || c >= 0xA0)
            latin += QChar(c);
    const QString omega = QString(QChar(0x3A9));
    EXPECT_EQ(TextMatch::fold(latin), TextMatch::fold(latin + omega).chopped(1));
    EXPECT_EQ(TextMatch::fold(QStringLiteral("Ĳsbrand Ødegård ½")), QStringLiteral("ijsbrand odegard 1⁄2"));

    for (const QString& text : { latin, latin + omega, QStringLiteral("Zoë \U0001F600 Ångström"), QString(),
             QStringLiteral("PLAIN ascii") }) {
        QByteArray utf8("kept");
        TextMatch::appendFolded(text, utf8);
        EXPECT_EQ(utf8, "kept" + TextMatch::fold(text).toUtf8()) << qPrintable(text);
    }
}

// The word starts a save writes from UTF-8 are those that searches and the rebuilding of a file take from the text.
TEST(TextMatch, WordStartsInUtf8AreTheWordStartsOfTheText)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const QStringList texts = {
        QStringLiteral("emma ada brown"),
        QStringLiteral("anna anna maria anna"), // a start once
        QStringLiteral("mary (polly) o'neil_smythe"),
        QStringLiteral(" leading blank"),
        QStringLiteral("bartholomew featherstonehaugh-cholmondeley"), // cut after 16 characters
        QStringLiteral("ødegård åsa ßßßßßßßßßßßßßßßßßß"), // two bytes a character, cut after 16 of them
        QStringLiteral("a \u0001b"), // the mark inside the text is no word
        QStringLiteral("martha -dandridge o'brien"), // any character not a letter or digit parts words
        QStringLiteral("anne d\u2019arcy\u2013smythe \u00e5-\u00f8"), // several bytes a character too
        QStringLiteral("--x"),
        QStringLiteral("aaaaaaaaaaaaaaa") + emoji + QStringLiteral("b c") + emoji, // a pair at the cut
        QStringLiteral("x"),
        QString(),
    };
    for (const QString& text : texts) {
        QByteArray buffer("before\x01");
        const qsizetype at = buffer.size();
        buffer += text.toUtf8();
        const qsizetype end = buffer.size();
        buffer += " after";
        std::vector<std::pair<qsizetype, qsizetype>> starts;
        TextMatch::wordStartsInUtf8(buffer, at, end, starts);
        QList<QByteArray> got, expected;
        for (const auto& [offset, size] : starts)
            got << buffer.mid(offset, size);
        for (const QString& start : TextMatch::wordStarts(text))
            expected << start.toUtf8();
        EXPECT_EQ(got, expected) << qPrintable(text);
    }
}

// Every list of names sorts by one key on the fold: accented names stand among the others, "_" reads as a blank,
// and names alike but for case or accents come together in a fixed order.
TEST(TextMatch, OneWaySortKeyPutsAccentedNamesAmongTheOthers)
{
    QStringList names = {"Zola", "Øster", "Émile", "Olsen", "emile", "Eaton", "Eleanor of_Castile",
        "Eleanor of Castile", "EMILE", "Ostrom", "Ångström", "Anders"};
    TextMatch::sortNames(names);
    EXPECT_EQ(names, QStringList({"Anders", "Ångström", "Eaton", "Eleanor of Castile", "Eleanor of_Castile", "EMILE",
                         "emile", "Émile", "Olsen", "Øster", "Ostrom", "Zola"}));
    // Names kept for sorting compare in place where they can, and always as their keys do.
    names << "Smith  Jones" << "smith jones" << "[Smith]" << "Smith\tJones" << "" << QStringLiteral("Smith\u00a0Jones");
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    for (const QString& a : std::as_const(names))
        for (const QString& b : std::as_const(names))
            EXPECT_EQ(sign(TextMatch::SortName(a).compareKey(TextMatch::SortName(b))),
                sign(QString::compare(TextMatch::sortKey(a), TextMatch::sortKey(b))))
                << a.toStdString() << " / " << b.toStdString();
    // Sorted by their folds alone, then each run of one fold by the whole keys: the same order.
    names << "Emile " << "emile_x" << "Emile X" << "ÉMILE" << "Emil" << "Zola";
    std::vector<std::pair<TextMatch::NameFold, QString>> folded;
    for (const QString& name : std::as_const(names))
        folded.push_back({TextMatch::NameFold(name), name});
    std::sort(folded.begin(), folded.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : (a.first.plain && b.first.plain && a.second < b.second);
    });
    TextMatch::forEachRunOfOneFold(folded.begin(), folded.end(), [](const auto& f) -> const auto& { return f.first; },
        [](auto first, auto last) {
            std::sort(first, last, [](const auto& a, const auto& b) { return TextMatch::nameBefore(a.second, b.second); });
        });
    QStringList byFold;
    for (const auto& f : folded)
        byFold << f.second;
    TextMatch::sortNames(names);
    EXPECT_EQ(byFold, names);
    // The whole key, folded here or given its fold, is the one SortName compares.
    names << "Smith\x01Jones" << " Smith";
    for (const QString& name : std::as_const(names)) {
        const QString whole = TextMatch::wholeSortKey(name);
        EXPECT_EQ(whole, TextMatch::wholeSortKey(name, TextMatch::fold(name))) << name.toStdString();
        EXPECT_EQ(whole, TextMatch::SortName(name).key.isNull() ? name.toLower() : TextMatch::sortKey(name))
            << name.toStdString();
    }
    EXPECT_EQ(TextMatch::sortKey("EMILE"), TextMatch::sortKey("emile")) << "case alone";
    EXPECT_NE(TextMatch::sortKey("Émile"), TextMatch::sortKey("Emile"))
        << "accents tell names apart, after the letters";
    // A family name whose words the import joined with no-break spaces reads, and sorts, as one typed with blanks.
    EXPECT_EQ(TextMatch::sortKey(QStringLiteral("St.\u00a0John")), TextMatch::sortKey("ST. JOHN"));
    EXPECT_EQ(TextMatch::asRead(QStringLiteral("St.\u00a0John\u202fSmith\u2007Jr")), "St. John Smith Jr");
}

// The one word-start rule of every finder: a word of the typed text begins the text or a word of it, words parted
// by any character that is not a letter, digit or mark.
TEST(TextMatch, OneWayWordStartsForEveryFinder)
{
    const struct {
        const char* text;
        const char* typed;
        bool found;
    } cases[] = {
        {"Mary O'Brien", "brien", true}, {"Mary O'Brien", "o'brien", true}, {"Anne Hart-Davis", "davis", true},
        {"Albert (Bertie) Windsor", "bert", true}, {"Eleanor of_Castile", "cast ele", true},
        {"Zoë d'Arcy", "ZOE arc", true}, {"Ørsted Hansen", "ors", true}, {"Orsted", "ørs", true},
        {"Joanna Smith", "anna", false}, {"Mary O'Brien", "rien", false}, {"Zoë d'Arcy", "zoe arcy x", false},
        {"Anything", "' -", true},
    };
    for (const auto& c : cases) {
        const QStringList words = TextMatch::searchWords(QString::fromUtf8(c.typed));
        EXPECT_EQ(TextMatch::beginsWords(QString::fromUtf8(c.text), words), c.found) << c.text << " / " << c.typed;
        EXPECT_EQ(TextMatch::foldedBeginsWords(TextMatch::fold(QString::fromUtf8(c.text)), words), c.found)
            << c.text << " / " << c.typed;
    }
}
