/*
 * Shows who results from combining two views with a boolean operator, and can store that result as
 * a new view. A choice in a box or among the radio buttons goes to m_combining, whose people are
 * then listed afresh. m_views holds the views in the order of both boxes, so a box's index is also
 * an index into it. fillViews refills the boxes without signals, so a caller that needs the people
 * listed again calls createPeopleArray itself.
 */
#include "tools/ui/ProjectViewsCombine.h"

#include "tools/RtfText.h"
#include "tools/ui/VennDiagram.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "model/BidiText.h"
#include "shell/DisplayMsg.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"

#include "platform/Localizer.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kFontSize = 11;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

ProjectViewsCombine::ProjectViewsCombine(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_combining(moc)
{
    setObjectName(QStringLiteral("ProjectViewsCombine"));
    setWindowTitle(L("CombineViewsTitle"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* choices = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_pv1 = new QComboBox;
    m_pv1->setObjectName(QStringLiteral("pv1ComboBox"));
    m_pv2 = new QComboBox;
    m_pv2->setObjectName(QStringLiteral("pv2ComboBox"));
    for (QComboBox* box : {m_pv1, m_pv2}) {
        box->setMinimumContentsLength(24);
        // The handler uses m_people, which is made further down; the boxes stay empty until
        // fillViews, so it can't run before then.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { createPeopleArray(); });
    }
    form->addRow(L("FirstViewLabel"), m_pv1);
    form->addRow(L("SecondViewLabel"), m_pv2);
    choices->addLayout(form);

    auto* radios = new QHBoxLayout;
    m_operators = new QButtonGroup(this);
    // The operators are consecutive numbers from AND to NOT, and each is its button's id, so a
    // toggled id can be passed on as the operator.
    for (int op = ProjectViewsCombining::AND; op <= ProjectViewsCombining::NOT; ++op) {
        auto* radio = new QRadioButton(ProjectViewsCombining::operatorWord(op));
        radio->setObjectName(ProjectViewsCombining::operatorWord(op));
        m_operators->addButton(radio, op);
        radios->addWidget(radio);
    }
    radios->addStretch();
    // Checked before the signal is connected: changeBooleanOperator needs the label, the picture
    // and the list, which don't exist yet.
    m_operators->button(ProjectViewsCombining::AND)->setChecked(true);
    // The choice, however it was made: a click, the keyboard, or a screen reader's toggle.
    connect(m_operators, &QButtonGroup::idToggled, this, [this](int op, bool on) {
        // A switch toggles two buttons, the old one off and the new one on; only the new one's
        // operator counts.
        if (on)
            changeBooleanOperator(op);
    });
    choices->addLayout(radios);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    // Room for two lines, so that explanations of one or two lines leave the layout where it is.
    m_message->setMinimumHeight(m_message->fontMetrics().lineSpacing() * 2);
    choices->addWidget(m_message);
    choices->addStretch();
    top->addLayout(choices, 3);
    m_venn = new VennDiagram;
    top->addWidget(m_venn, 2);
    layout->addLayout(top);

    layout->addWidget(new QLabel(L("CombinedPeopleHeader")));
    m_people = new QListWidget;
    m_people->setObjectName(QStringLiteral("peopleTableView"));
    m_people->setAlternatingRowColors(true);
    QFont font = m_people->font();
    font.setPointSize(kFontSize);
    m_people->setFont(font);
    layout->addWidget(m_people, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeHelpButton(
        QStringLiteral("helpForProjectViewsCombine"), [this] { helpForProjectViewsCombine(); }));
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("createCombinedProjectView"),
        L("CreateCombinedViewButton"), [this] { createCombinedProjectView(); }, QStringLiteral("list-add")));
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("deleteNewProjectView"),
        L("DeleteCombinedViewButton"), [this] { deleteNewProjectView(); }, QStringLiteral("list-remove")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    resize(640, 540);
    fillViews();
    changeBooleanOperator(ProjectViewsCombining::AND);
}

void ProjectViewsCombine::fillViews()
{
    FTProjectView* first = m_combining.projectView1();
    FTProjectView* second = m_combining.projectView2();
    m_views = m_combining.allViews();
    for (QComboBox* box : {m_pv1, m_pv2}) {
        // Adding the first item to an empty box makes it current; without the block that would run
        // createPeopleArray and replace the chosen views halfway through.
        const QSignalBlocker block(box);
        box->clear();
        for (const FTProjectView* view : std::as_const(m_views))
            box->addItem(BidiText::shownName(view->name()));
    }
    // Nothing is chosen until the user chooses.
    const QSignalBlocker block1(m_pv1);
    const QSignalBlocker block2(m_pv2);
    // indexOf gives -1 for a view that is null or not in the list, and index -1 leaves the box
    // blank.
    m_pv1->setCurrentIndex(int(m_views.indexOf(first)));
    m_pv2->setCurrentIndex(int(m_views.indexOf(second)));
}

void ProjectViewsCombine::changeBooleanOperator(int op)
{
    if (QAbstractButton* radio = m_operators->button(op)) {
        // When the operator is set from code, checking the button would otherwise emit idToggled
        // and enter this method again.
        const QSignalBlocker quiet(m_operators);
        radio->setChecked(true);
    }
    m_combining.setOperator(op);
    m_message->setText(m_combining.message());
    m_venn->setBooleanOperator(op);
    createPeopleArray();
}

void ProjectViewsCombine::createPeopleArray()
{
    // A blank box has index -1 and becomes a null view, so m_combining doesn't keep a choice the
    // box no longer shows.
    auto viewAt = [this](int index) { return index >= 0 && index < m_views.size() ? m_views[index] : nullptr; };
    m_combining.setViews(viewAt(m_pv1->currentIndex()), viewAt(m_pv2->currentIndex()));
    m_people->clear();
    QList<FTPerson*> people = m_combining.people();
    m_people->addItems(sortByNameWithYears(people));
}

void ProjectViewsCombine::createCombinedProjectView()
{
    // The two views and the operator are unchanged, so the people stay as listed and just the
    // boxes are refilled.
    if (m_combining.createCombinedProjectView())
        fillViews();
}

void ProjectViewsCombine::deleteNewProjectView()
{
    if (!m_combining.newProjectView())
        return;
    m_combining.deleteNewProjectView();
    fillViews();
    // fillViews is silent, so the people are listed again here, in case the deleted view was one
    // of the two chosen.
    createPeopleArray();
}

void ProjectViewsCombine::helpForProjectViewsCombine()
{
    DisplayMsg(LocalizedHelpString(QStringLiteral("CombineProjectViewHelp")));
}

void ProjectViewsCombine::close()
{
    if (m_moc)
        m_moc->saveMoc();
    done(0);
}

// QDialog's close event calls reject(), so the window's own close button saves as well.
void ProjectViewsCombine::reject() { close(); }
