/*
 * Edits one person's story as rich text and keeps it in step with the story record. Loading copies
 * the record's HTML into the editor with m_loading raised, so that the change handler ignores it;
 * later changes raise m_changes, and a count above zero means the record is behind the text. The
 * end of an edit goes through textDidEndEditing and storeStory to writeStory, the one place here
 * that changes the record. m_shownHtml keeps the text last read or written, and refreshDisplay
 * compares the record with it to decide on a reload. Pending text has to be stored before m_person
 * changes, because storing writes to whoever m_person points at.
 */
#include "editor/ui/InfoArea_Story.h"

#include "editor/StoryGenerator.h"
#include "editor/StoryOptions.h"
#include "editor/StoryRtfFile.h"
#include "editor/ui/StoryGenerationOptions.h"
#include "editor/ui/StoryTextEdit.h"

#include "shell/DataFolders.h"
#include "shell/FileOpener.h"
#include "shell/ui/ThemeIcon.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTStory.h"
#include "model/ResultReads.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

InfoArea_Story::InfoArea_Story(QWidget* parent)
    : EditorPage(parent)
    , m_tv(new StoryTextEdit)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    m_tv->setObjectName(QStringLiteral("tv"));
    m_tv->setFrameShape(QFrame::NoFrame);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(12);
    m_tv->document()->setDefaultFont(font);
    // These handlers use m_fontSize and the format actions, which exist only once buildFormatBar
    // has run, so nothing may change the text or move the cursor between here and that call.
    connect(m_tv, &QTextEdit::textChanged, this, [this] { textDidChange(); });
    connect(m_tv, &QTextEdit::currentCharFormatChanged, this, [this] { showFormat(); });
    connect(m_tv, &QTextEdit::cursorPositionChanged, this, [this] { showFormat(); });
    m_tv->didEndEditing = [this] { textDidEndEditing(); };

    m_modeLabel = new QLabel;
    m_modeLabel->setObjectName(QStringLiteral("currentMode"));
    auto button = [this](const char* name, const char* key, const char* icon, void (InfoArea_Story::*action)()) {
        auto* b = new QPushButton(themeIcon(QString::fromLatin1(icon)), L(key));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addWidget(m_modeLabel);
    buttons->addStretch();
    m_controls << button("changeOptions", "StoryGenerate", "document-new", &InfoArea_Story::changeOptions)
               << button("clearStory", "StoryClear", "edit-clear", &InfoArea_Story::clearStory)
               << button("copyToWordProcessor", "StoryCopyToWordProcessor", "x-office-document",
                         &InfoArea_Story::copyToWordProcessor);
    // At this point m_controls holds just the three buttons. The text and the format bar join it
    // afterwards, for enabling and disabling; added earlier, they would land in the button row as
    // well.
    for (QWidget* b : std::as_const(m_controls))
        buttons->addWidget(b);
    QWidget* formatBar = buildFormatBar();
    m_controls << m_tv << formatBar;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(formatBar);
    layout->addWidget(m_tv, 1);
    layout->addLayout(buttons);
    // These two come last: the first writes to m_modeLabel, and load() enables everything in
    // m_controls and sets the state of the format bar.
    displayCurrentMode();
    load();
}

InfoArea_Story::~InfoArea_Story()
{
    FTLog(QStringLiteral("dealloc InfoArea_Story"));
}

// Builds the bar whose controls work in both directions: a user's choice formats the text, and
// showFormat sets the controls from the text at the cursor. Both ways rest on signals that Qt
// sends for user actions and not for changes made by code.
QWidget* InfoArea_Story::buildFormatBar()
{
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("formatBar"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    m_fontSize = new QComboBox;
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setToolTip(L("StoryFontSize"));
    // A box in a tool bar is named by no label beside it: a reader is told what it sets, apart from the main tool
    // bar's Font Size of the lists and diagram.
    m_fontSize->setAccessibleName(L("StoryFontSizeSaid"));
    // Choosing a size with the mouse leaves the typing where it was; Tab reaches it.
    m_fontSize->setFocusPolicy(Qt::TabFocus);
    for (int size : {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 36, 48})
        m_fontSize->addItem(QString::number(size), size);
    // activated comes from a choice by the user, not from setCurrentIndex. With
    // currentIndexChanged, showFormat would reformat the text whenever the cursor entered text of
    // another size.
    connect(m_fontSize, &QComboBox::activated, this, [this](int index) {
        QTextCharFormat f;
        f.setFontPointSize(m_fontSize->itemData(index).toInt());
        mergeFormat(f);
    });
    bar->addWidget(m_fontSize);
    bar->addSeparator();

    auto action = [this, bar](const char* name, const char* icon, const char* key, const QKeySequence& keys,
                              std::function<void(bool)> run) {
        QAction* a = bar->addAction(themeIcon(QString::fromLatin1(icon)), L(key));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        // The shortcuts work wherever the focus is on the page, in the text above all.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action is added to the page too, because its shortcut context counts from the
        // widgets that hold it. On the bar alone the keys would do nothing while the focus is in
        // the text.
        addAction(a);
        // triggered is not sent by setChecked, so showFormat can set the check marks without
        // changing the text.
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    m_bold = action("bold", "format-text-bold", "StoryBold", QKeySequence::Bold, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(f);
    });
    m_italic = action("italic", "format-text-italic", "StoryItalic", QKeySequence::Italic, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        mergeFormat(f);
    });
    m_underline =
        action("underline", "format-text-underline", "StoryUnderline", QKeySequence::Underline, [this](bool on) {
            QTextCharFormat f;
            f.setFontUnderline(on);
            mergeFormat(f);
        });
    for (QAction* a : {m_bold, m_italic, m_underline})
        a->setCheckable(true);
    bar->addSeparator();

    // The group is exclusive, as is Qt's default: checking one alignment unchecks the others, so
    // showFormat has to check just the matching one.
    auto* alignments = new QActionGroup(bar);
    const struct {
        const char* name;
        const char* icon;
        const char* key;
        Qt::Alignment alignment;
    } aligns[] = {
        {"alignLeft", "format-justify-left", "StoryAlignLeft", Qt::AlignLeft},
        {"alignCenter", "format-justify-center", "StoryAlignCenter", Qt::AlignHCenter},
        {"alignRight", "format-justify-right", "StoryAlignRight", Qt::AlignRight},
        {"alignJustify", "format-justify-fill", "StoryAlignJustify", Qt::AlignJustify},
    };
    for (const auto& a : aligns) {
        QAction* act = action(a.name, a.icon, a.key, {}, [this, alignment = a.alignment](bool) {
            m_tv->setAlignment(alignment);
        });
        act->setCheckable(true);
        // showFormat finds the action for the current alignment by this number.
        act->setData(int(a.alignment));
        alignments->addAction(act);
        m_alignments << act;
    }
    bar->addSeparator();
    action("indentLess", "format-indent-less", "StoryIndentLess", {}, [this](bool) { indent(-1); });
    action("indentMore", "format-indent-more", "StoryIndentMore", {}, [this](bool) { indent(1); });
    return bar;
}

// Applies only the properties set in the given format, so making a word bold keeps its size and
// slant. Without a selection the word under the cursor is changed. textCursor() returns a copy, so
// selecting that word here does not show as a selection in the editor.
void InfoArea_Story::mergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_tv->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // Gives the format to what is typed next as well, which matters where there is no word under
    // the cursor.
    m_tv->mergeCurrentCharFormat(format);
    // A click on the bar must not end the typing, so the focus goes back to the text.
    m_tv->setFocus();
}

void InfoArea_Story::indent(int step)
{
    QTextCursor cursor = m_tv->textCursor();
    QTextBlockFormat f = cursor.blockFormat();
    // Stops at the margin: a paragraph at indent 0 with step -1 gives max(0, -1) = 0, and one at 2
    // goes to 1.
    f.setIndent(std::max(0, f.indent() + step));
    cursor.setBlockFormat(f);
    m_tv->setFocus();
}

// Sets the bar from the format at the cursor. It runs at each cursor move and format change, and
// after a load.
void InfoArea_Story::showFormat()
{
    const QTextCharFormat f = m_tv->currentCharFormat();
    const QFont font = f.font();
    // Text without a size of its own reports 0 and takes the document's default, which the
    // constructor sets to 12.
    const int size = qRound(f.fontPointSize() > 0 ? f.fontPointSize() : m_tv->document()->defaultFont().pointSizeF());
    const int index = m_fontSize->findData(size);
    if (index >= 0) {
        m_fontSize->setCurrentIndex(index);
    } else {
        // A size missing from the list, such as 15 from pasted text, is added at the end, so that
        // the box shows the true size; the next time findData finds it.
        m_fontSize->addItem(QString::number(size), size);
        m_fontSize->setCurrentIndex(m_fontSize->count() - 1);
    }
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    // Qt's horizontal mask includes the AlignAbsolute bit, so that bit is removed first: left with
    // absolute is 1 + 16 = 17 and becomes 1, the number stored in the left action.
    const int alignment = int(m_tv->alignment() & ~Qt::AlignAbsolute & Qt::AlignHorizontal_Mask);
    for (QAction* a : std::as_const(m_alignments))
        if (a->data().toInt() == alignment)
            a->setChecked(true);
}

// Choosing the same person again returns at once, so typed text, cursor and undo steps stay. While
// an undo is being replayed, pending text is not written, and load() then replaces it with the
// record's text.
void InfoArea_Story::setSelectedPerson(FTPerson* person)
{
    if (person == m_person)
        return;
    // What was typed belongs to the person it was typed for.
    if (!isReplayingUndo(m_moc))
        textDidEndEditing();
    m_person = person;
    m_moc = person ? person->moc() : nullptr;
    load();
}

void InfoArea_Story::refreshDisplay()
{
    // Stored first, because the reload below would replace typed text that the record does not
    // have yet. After storing, m_shownHtml is the text just written, so an unchanged record causes
    // no reload and the cursor stays in place.
    textDidEndEditing();
    displayCurrentMode();
    nameForReader();
    const FTStory* story = m_person ? m_person->story() : nullptr;
    if ((story ? story->attributedString() : QString()) != m_shownHtml)
        load();
}

// Shows the record's text, or an empty editor without a person or story, and drops any uncounted
// or pending change. Callers that want to keep typed text store it beforehand.
void InfoArea_Story::load()
{
    m_loading = true;
    const FTStory* story = m_person ? m_person->story() : nullptr;
    m_shownHtml = story ? story->attributedString() : QString();
    if (m_shownHtml.isEmpty())
        m_tv->clear();
    else
        m_tv->setHtml(m_shownHtml);
    // Done while m_loading is still raised, so changes made by this preparation do not count as
    // typing.
    StoryGenerator::prepareStoryDocument(*m_tv->document());
    // Otherwise Undo could bring the previous person's text into this person's story.
    m_tv->document()->clearUndoRedoStacks();
    m_tv->moveCursor(QTextCursor::Start);
    m_tv->horizontalScrollBar()->setValue(0);
    m_tv->verticalScrollBar()->setValue(0);
    for (QWidget* w : std::as_const(m_controls))
        w->setEnabled(m_person != nullptr);
    m_changes = 0;
    m_loading = false;
    showFormat();
    // Needs m_changes at zero, so that the mark is taken from the record just loaded.
    noteContentMark();
    nameForReader();
}

void InfoArea_Story::nameForReader()
{
    // The text is the person's story: a reader is told whose, as the page's tab and the editor's heading tell the
    // eye (the window's title names only the database).
    m_tv->setAccessibleName(m_person ? L("StorySaid").arg(BidiText::shownNameOf(m_person)) : L("Story"));
}

// Goes through setSelectedPerson, so an edit still pending is stored before the person is let go,
// except during the replay of an undo.
void InfoArea_Story::freeMemory()
{
    setSelectedPerson(nullptr);
}

void InfoArea_Story::personToBeDeleted(const Notification& n)
{
    if (!n.object || n.object != m_person)
        return;
    // The story goes with its person: nothing is written.
    m_changes = 0;
    // With the count at zero, the store step in setSelectedPerson finds nothing to do.
    setSelectedPerson(nullptr);
}

bool InfoArea_Story::endEditing()
{
    textDidEndEditing();
    // A story has no check that could refuse it, so the page can be left at any time.
    return true;
}

std::optional<bool> InfoArea_Story::contentMark() const
{
    // Until the edit ends the record lags behind the text, and the tab follows the text.
    if (!m_person || m_changes == 0)
        return std::nullopt;
    return holdsStory();
}

// A picture in the text stands there as the object replacement character, which is not white
// space, so a story made of one picture counts as a story.
bool InfoArea_Story::holdsStory() const
{
    // Asked at every key typed: the first paragraph with text answers, not a copy of the whole story.
    for (QTextBlock b = m_tv->document()->begin(); b.isValid(); b = b.next())
        if (!b.text().trimmed().isEmpty())
            return true;
    return false;
}

// Works out the mark from the text while an edit is pending and from the record otherwise, and
// signals only a change. For a person without a story, the first letter typed turns it from false
// to true and signals; the second changes nothing. m_contentMark starts without a value, so the
// first call signals in either case.
void InfoArea_Story::noteContentMark()
{
    const bool marked = contentMark().value_or(m_person && m_person->story());
    if (m_contentMark == marked)
        return;
    m_contentMark = marked;
    Q_EMIT contentMarkChanged();
}

void InfoArea_Story::displayCurrentMode()
{
    const QString name = StoryOptions::modeName(UserDefaults::standard().integerForKey(QStringLiteral("soPrependAppendReplace")));
    if (name.isEmpty())
        return;
    m_currentMode = name;
    m_modeLabel->setText(L("StoryModeLabel").arg(LocalizedString(name)));
}

void InfoArea_Story::textDidChange()
{
    if (m_loading)
        return;
    // Formatting alone also sends textChanged, so making a word bold is stored like typed text.
    ++m_changes;
    noteContentMark();
}

void InfoArea_Story::textDidEndEditing()
{
    if (m_changes != 0 && m_person)
        storeStory();
}

void InfoArea_Story::storeStory()
{
    if (!m_person)
        return;
    // toHtml() gives a full HTML frame even for an empty document, so its result cannot tell
    // whether there is a story; holdsStory decides, and blanks are written as an empty string.
    writeStory(holdsStory() ? m_tv->toHtml() : QString());
    // Cleared after the write and before the mark is worked out, which then comes from the record.
    m_changes = 0;
    noteContentMark();
}

// An empty text deletes the story record; any other makes it when the person has none.
void InfoArea_Story::writeStory(const QString& html)
{
    FTStory* story = m_person->story();
    // Remembered ahead of the early returns, so that refreshDisplay compares with the editor's
    // latest text even when the record needs no change.
    m_shownHtml = html;
    if (!story && html.isEmpty())
        return;
    // An edit that ends with the same HTML causes neither a change of the record nor a save.
    if (story && story->attributedString() == html)
        return;
    if (!story) {
        story = FTStory::initInMoc(m_moc);
        m_person->setStory(story);
    }
    story->setAttributedString(html);
    if (m_moc)
        m_moc->deferredSave();
}

void InfoArea_Story::generateStory()
{
    if (!m_person)
        return;
    const StoryOptions options = StoryOptions::fromUserDefaults();
    StoryGenerator generator(options);
    generator.setClock(m_clock);
    const auto generated = generator.generateStory(m_person);
    // The text goes into the editor's own document, and when nothing is inserted the record is
    // left alone. Otherwise the document as it then stands is stored at once, without waiting for
    // the focus to leave.
    if (!StoryGenerator::insertGeneratedText(*m_tv->document(), *generated, options.mode))
        return;
    ++m_changes;
    storeStory();
}

void InfoArea_Story::changeOptions()
{
    // The sheet deletes itself on close and the QPointer then turns null, so a set pointer means
    // that it still exists and is brought to the front in place of a second one.
    if (m_optionsSheet) {
        m_optionsSheet->raise();
        return;
    }
    endEditing();
    m_optionsSheet = new StoryGenerationOptions(this, window());
    m_optionsSheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and does not wait for the sheet to close, so nothing after this line
    // could rely on the user's choices.
    m_optionsSheet->open();
}

void InfoArea_Story::clearStory()
{
    if (!m_person)
        return;
    // Clearing would otherwise count as typing.
    m_loading = true;
    m_tv->clear();
    m_loading = false;
    // Typed text not yet stored is given up with the rest, and a later end of editing has nothing
    // left to write.
    m_changes = 0;
    writeStory({});
    noteContentMark();
}

void InfoArea_Story::copyToWordProcessor()
{
    if (!m_person)
        return;
    // A story told while part of the database cannot be read passes for the whole: no file is made of it then.
    const ResultReads output(m_moc);
    // The file below is written from the editor's document, so the record is brought level with it
    // first and both hold the same story.
    storeStory();
    if (!output.whole()) {
        DisplayAlert(AlertStyle::Warning, output.notMade());
        return;
    }
    const QString folder = DataFolders::reportsDirectory();
    if (folder.isEmpty())
        return;
    const QString path = StoryRtfFile::pathFor(m_person, folder, StoryOptions::fromUserDefaults().livingBirths());
    QString error;
    if (!StoryRtfFile::write(*m_tv->document(), path, &error)) {
        DisplayAlert(AlertStyle::Critical, L("StoryFileNotWritten").arg(path, error));
        return;
    }
    FileOpener::displayFile(path, UserDefaults::standard().stringForKey(QStringLiteral("soRtfApplication")));
}
