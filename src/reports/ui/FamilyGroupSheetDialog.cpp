/*
 * Shows a family group sheet as an editable document in its own window and saves it as RTF.
 * refreshDisplay generates a document from the person and the options and gives it to the text
 * view; the constructor calls it once, and setOption calls it after a change. Typing alters just
 * the document in the view, and print writes that document, edits included. The text view asks
 * FamilyGroupSheet whether a key or paste may change a range and where a selection has to stop.
 * Closing the window hands over the options to be remembered.
 */
#include "reports/ui/FamilyGroupSheetDialog.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/ResultReads.h"
#include "shell/FileOpener.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/WholeNote.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"


#include "platform/Localizer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

// The sheet's text view: an edit that would reach the end of a table cell is refused with a beep, and a
// selection never runs past the end of the cell it starts in.
class SheetTextEdit : public QTextEdit {
public:
    SheetTextEdit()
    {
        setObjectName(QStringLiteral("fgTextView"));
        // Both signals run the same check, which is harmless to repeat because it returns as soon
        // as the selection fits.
        connect(this, &QTextEdit::cursorPositionChanged, this, [this] { keepSelectionInCell(); });
        connect(this, &QTextEdit::selectionChanged, this, [this] { keepSelectionInCell(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The range is worked out before the key acts. Keys without a range, such as arrows, go
        // straight to QTextEdit.
        if (const auto range = editRange(event); range && !allowed(range->first, range->second)) {
            QApplication::beep();
            event->accept();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
    // Drops and pastes from the context menu arrive here without passing keyPressEvent, so the
    // range is tested again.
    void insertFromMimeData(const QMimeData* source) override
    {
        const QTextCursor c = textCursor();
        if (!allowed(c.selectionStart(), c.selectionEnd() - c.selectionStart())) {
            QApplication::beep();
            return;
        }
        QTextEdit::insertFromMimeData(source);
    }

private:
    bool allowed(int position, int length) const
    {
        return FamilyGroupSheet::shouldChangeText(*document(), position, length);
    }

    // The characters a key would replace: (position, length); none for a key that changes no text.
    std::optional<std::pair<int, int>> editRange(QKeyEvent* event) const
    {
        // With characters 5 to 9 selected, start is 5 and length 4, whichever end the selection
        // was drawn from. Without a selection the length is 0 and start is the caret.
        const QTextCursor c = textCursor();
        const int start = c.selectionStart();
        const int length = c.selectionEnd() - start;
        if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))
            return std::pair(start, length);
        // Undo and redo act on earlier edits, not on the present selection, so there is no range
        // to test.
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
            return std::nullopt;
        if (length > 0 && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete))
            return std::pair(start, length);
        // Without a selection Backspace takes the character before the caret: at 10 the range is
        // (9, 1), and at 0 there is nothing to take.
        if (event->key() == Qt::Key_Backspace)
            return start > 0 ? std::optional(std::pair(start - 1, 1)) : std::nullopt;
        if (event->key() == Qt::Key_Delete)
            return std::pair(start, 1);
        // Return's text is a control character, which the isPrint test below would pass over, so
        // it is caught here.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return std::pair(start, length);
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier))
            return std::pair(start, length);
        return std::nullopt;
    }

    void keepSelectionInCell()
    {
        // setTextCursor below sends the signals that call this method, and the flag stops it from
        // entering itself.
        if (m_adjusting)
            return;
        QTextCursor c = textCursor();
        if (!c.hasSelection())
            return;
        const auto [anchor, position] = FamilyGroupSheet::adjustedSelection(*document(), c.anchor(), c.position());
        if (anchor == c.anchor() && position == c.position())
            return;
        m_adjusting = true;
        // The first call moves both ends to the anchor and the second drags just the position
        // away, so a selection drawn backwards stays backwards.
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(c);
        m_adjusting = false;
    }

    bool m_adjusting = false;
};
}

FamilyGroupSheetDialog::FamilyGroupSheetDialog(FTPerson* person, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_moc(person ? person->moc() : nullptr)
    , m_selectedPerson(person)
    , m_options(FamilyGroupSheet::Options::kept())
{
    setObjectName(QStringLiteral("FamilyGroupSheetDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setWindowTitle(FamilyGroupSheet::initialWindowTitle(person, m_options));

    auto* options = new QHBoxLayout;
    // Pairs an option's field with the key that serves as both its label text and its object name.
    // A new option needs one more row here.
    const std::pair<bool FamilyGroupSheet::Options::*, const char*> kOptions[] = {
        {&FamilyGroupSheet::Options::showTitleOccupation, "FgsShowTitleOccupation"},
        {&FamilyGroupSheet::Options::showBirthDatesOfLiving, "FgsShowBirthDatesOfLiving"},
        {&FamilyGroupSheet::Options::includeEventNotes, "FgsIncludeEventNotes"},
        {&FamilyGroupSheet::Options::showLDSEvents, "FgsShowLDSEvents"},
        {&FamilyGroupSheet::Options::cropImagesTo4x3, "FgsCropImagesTo4x3"},
    };
    for (const auto& entry : kOptions) {
        // A plain variable, not a structured binding: the lambda below captures it, which clang 14 refuses for a
        // binding.
        const auto option = entry.first;
        const char* key = entry.second;
        auto* box = new QCheckBox(L(key));
        box->setObjectName(QString::fromLatin1(key));
        // Set before the connection, since setOption would call refreshDisplay while the text view
        // does not exist yet.
        box->setChecked(m_options.*option);
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) { setOption(option, on); });
        options->addWidget(box);
        m_boxes.push_back({option, box});
    }
    options->addStretch();

    m_textView = new SheetTextEdit;
    m_textView->setAcceptRichText(true);

    auto* close = new QPushButton(L("Close"));
    close->setObjectName(QStringLiteral("closeButton"));
    // The local button named close hides the method, hence the explicit this.
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    m_saveButton = new QPushButton(L("FgsSave"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { print(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(m_saveButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    m_wholeNote = newWholeNote(this);
    layout->addWidget(m_wholeNote);
    layout->addWidget(m_textView, 1);
    layout->addLayout(buttons);
    resize(760, 720);
    refreshDisplay();
}

FamilyGroupSheetDialog::~FamilyGroupSheetDialog() = default;

// Answers null for an option that has no check box.
QCheckBox* FamilyGroupSheetDialog::optionBox(bool FamilyGroupSheet::Options::*option) const
{
    for (const auto& [o, box] : m_boxes)
        if (o == option)
            return box;
    return nullptr;
}

void FamilyGroupSheetDialog::setOption(bool FamilyGroupSheet::Options::*option, bool on)
{
    if (m_options.*option == on)
        return;
    // Stored before the box is touched. Setting the box sends toggled, which calls setOption
    // again; that inner call finds the value already equal and returns, so the sheet is generated
    // once.
    m_options.*option = on;
    if (QCheckBox* box = optionBox(option); box && box->isChecked() != on)
        box->setChecked(on);
    refreshDisplay();
}

void FamilyGroupSheetDialog::refreshDisplay()
{
    // Made before the sheet is generated and asked for its note afterwards, so the note can speak
    // of the reads in between.
    const ResultReads reads(m_selectedPerson ? m_selectedPerson->moc() : nullptr);
    FamilyGroupSheet sheet(m_selectedPerson, m_options);
    std::unique_ptr<QTextDocument> document = sheet.generateTables();
    // The sheet as made is none of the user's typing: Ctrl+Z takes back only what is typed into it, then the
    // database's last change.
    document->clearUndoRedoStacks();
    showWholeNote(m_wholeNote, reads.note());
    // The view owns its document: the one shown before goes with it.
    document->setParent(m_textView);
    // The view is the parent by now and will delete the document, so the unique_ptr has to give it
    // up.
    m_textView->setDocument(document.release());
    m_textView->setAccessibleName(L("FgsTextSaid").arg(BidiText::shownNameOf(m_selectedPerson)));
    setWindowTitle(sheet.windowTitle());
}

QString FamilyGroupSheetDialog::print()
{
    // The view's document is written, not a newly generated one, so what the user typed is in the
    // file.
    const QString path = FamilyGroupSheet::writeRtf(*m_textView->document(), m_selectedPerson, m_options);
    if (path.isEmpty())
        return {};
    FileOpener::displayFile(path, QStringLiteral("defaultRtfApp"));
    // Closing runs closeEvent, which remembers the options. WA_DeleteOnClose deletes the window
    // later, from the event loop, so returning afterwards is possible.
    close();
    return path;
}

void FamilyGroupSheetDialog::closeEvent(QCloseEvent* event)
{
    // The options are handed over here and not when a box is toggled, so a sheet opened while this
    // one is still open does not yet see its choices.
    FamilyGroupSheet::Options::remember(m_options);
    QWidget::closeEvent(event);
}
