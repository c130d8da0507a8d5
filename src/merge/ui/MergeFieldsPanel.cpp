#include "merge/ui/MergeFieldsPanel.h"

#include "merge/PersonFieldsMerge.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Whether each field of PersonFieldsMerge::fields(), in its order, holds several lines.
const bool kMultiline[] = { false, false, false, false, true, false, false, true, false, false, true, true };

// The buttons: the first row of the group, how many rows it spans, and its tags (replace, then append), each with
// the name a reader is told of its button: every group's shows "Replace", which says nothing of what it replaces.
struct Group {
    int row;
    int span;
    int replace;
    const char* replaceName;
    int append;
    const char* appendName;
};
const Group kGroups[] = {
    { 0, 1, MergeTag::Name, "MergeReplaceNameSaid", 0, nullptr },
    { 2, 3, MergeTag::Birth, "MergeReplaceBirthSaid", 0, nullptr },
    { 5, 3, MergeTag::Death, "MergeReplaceDeathSaid", 0, nullptr },
    { 8, 1, MergeTag::Title, "MergeReplaceTitleSaid", 0, nullptr },
    { 9, 1, MergeTag::CauseOfDeath, "MergeReplaceCauseOfDeathSaid", 0, nullptr },
    { 10, 1, MergeTag::NotesReplaced, "MergeReplaceNotesSaid", MergeTag::NotesAppended, "MergeAppendNotesSaid" },
    { 11, 1, MergeTag::CommentsReplaced, "MergeReplaceCommentsSaid", MergeTag::CommentsAppended,
        "MergeAppendCommentsSaid" },
};

QWidget* makeValue(bool multiline, const QString& objectName)
{
    QWidget* value;
    if (multiline) {
        auto* text = new QPlainTextEdit;
        text->setReadOnly(true);
        text->setTabChangesFocus(true);
        // Three lines show; a longer text scrolls.
        text->setFixedHeight(text->fontMetrics().lineSpacing() * 3 + 12);
        value = text;
    } else {
        auto* line = new QLineEdit;
        line->setReadOnly(true);
        value = line;
    }
    value->setObjectName(objectName);
    value->setMinimumWidth(260);
    return value;
}

void setValue(QWidget* widget, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // A field takes its direction from its first letter: a name or a place that begins with a right-to-left
        // word would be laid out right to left, its words after it shown before it.
        line->setText(BidiText::shownName(text));
        line->setCursorPosition(0);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        edit->setPlainText(text);
    }
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}
}

MergeFieldsPanel::MergeFieldsPanel(std::function<void(int tag)> merge, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    m_fromCaption = new QLabel;
    m_fromCaption->setObjectName(QStringLiteral("m1Label"));
    m_intoCaption = new QLabel;
    m_intoCaption->setObjectName(QStringLiteral("m2Label"));
    for (QLabel* caption : { m_fromCaption, m_intoCaption }) {
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    grid->addWidget(m_fromCaption, 0, 1);
    grid->addWidget(m_intoCaption, 0, 3);

    const QList<PersonFieldsMerge::Field>& fields = PersonFieldsMerge::fields();
    for (int i = 0; i < int(fields.size()); ++i) {
        const QString key = QString::fromLatin1(fields[i].colourField);
        const bool multiline = kMultiline[i];
        auto* label = new QLabel(L(fields[i].labelKey));
        label->setAlignment(Qt::AlignRight | (multiline ? Qt::AlignTop : Qt::AlignVCenter));
        grid->addWidget(label, i + 1, 0, multiline ? Qt::AlignTop : Qt::Alignment());
        m_fromValues[key] = makeValue(multiline, QStringLiteral("from_") + fields[i].keyPath);
        m_intoValues[key] = makeValue(multiline, QStringLiteral("into_") + fields[i].keyPath);
        grid->addWidget(m_fromValues[key], i + 1, 1);
        grid->addWidget(m_intoValues[key], i + 1, 3);
    }
    // The buttons of each group, by the last row of its fields.
    QHash<int, QList<QWidget*>> buttonsAfterRow;
    for (const Group& g : kGroups) {
        QList<QWidget*>& buttons = buttonsAfterRow[g.row + g.span - 1];
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto add = [&](int tag, const char* title, const char* said, const char* tip, const char* icon) {
            QPushButton* button = SourcesWindowHelpers::makeButton(
                QStringLiteral("mergeField%1").arg(tag), L(title), [merge, tag] { merge(tag); },
                QString::fromLatin1(icon));
            button->setAccessibleName(L(said));
            button->setToolTip(L(tip));
            column->addWidget(button);
            buttons << button;
            m_buttons[tag] = button;
            m_tips[tag] = button->toolTip();
        };
        add(g.replace, "MergeReplace", g.replaceName, "MergeReplaceTip", "go-next");
        if (g.append)
            add(g.append, "MergeAppend", g.appendName, "MergeAppendTip", "list-add");
        grid->addWidget(cell, g.row + 1, 2, g.span, 1, Qt::AlignVCenter);
    }
    // Tab follows the screen, row by row: a row's fields, the duplicate's and the focal person's, then the buttons
    // of the group it ends, before the next row's fields.
    QList<QWidget*> tabOrder;
    for (int row = 0; row < int(fields.size()); ++row) {
        const QString key = QString::fromLatin1(fields[row].colourField);
        tabOrder << m_fromValues[key] << m_intoValues[key] << buttonsAfterRow.value(row);
    }
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void MergeFieldsPanel::setCaptions(const QString& from, const QString& into, const QString& fromRole,
    const QString& intoRole)
{
    m_fromCaption->setText(from);
    m_intoCaption->setText(into);
    // A field is said with its row and its column: "Birth date, Duplicate: Ann Lee (1850)". Two records of one
    // person mostly bear one name, so the column is said by the record's role where the window gives one.
    const auto column = [](const QString& role, const QString& caption) {
        return role.isEmpty() ? caption : QStringLiteral("%1 %2").arg(role, caption);
    };
    m_fromColumn = column(fromRole, from);
    m_intoColumn = column(intoRole, into);
    for (const PersonFieldsMerge::Field& f : PersonFieldsMerge::fields()) {
        const QString key = QString::fromLatin1(f.colourField);
        m_fromValues[key]->setAccessibleName(QStringLiteral("%1, %2").arg(L(f.labelKey), m_fromColumn));
        m_intoValues[key]->setAccessibleName(QStringLiteral("%1, %2").arg(L(f.labelKey), m_intoColumn));
    }
}

void MergeFieldsPanel::showPeople(const FTPerson* from, const FTPerson* into)
{
    for (const PersonFieldsMerge::Field& f : PersonFieldsMerge::fields()) {
        const QString key = QString::fromLatin1(f.colourField);
        // Shown as a reader sees them (a place without its empty parts); the colour tells whether the stored values,
        // which Replace copies, differ.
        setValue(m_fromValues[key], PersonFieldsMerge::shownText(from, f.keyPath));
        setValue(m_intoValues[key], PersonFieldsMerge::shownText(into, f.keyPath));
        const QColor colour = from && PersonFieldsMerge::differs(from, into, f) ? QColor(Qt::blue) : QColor(Qt::black);
        m_colours[key] = colour;
        setTextColour(m_fromValues[key], colour);
    }
}

void MergeFieldsPanel::setButtonsEnabled(bool enabled)
{
    for (QAbstractButton* button : m_buttons)
        button->setEnabled(enabled);
}

void MergeFieldsPanel::setButtonsEnabled(const std::function<bool(int tag)>& enabled, const QString& whyDisabled)
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const bool on = enabled(it.key());
        it.value()->setEnabled(on);
        it.value()->setToolTip(on ? m_tips.value(it.key()) : whyDisabled);
    }
}
