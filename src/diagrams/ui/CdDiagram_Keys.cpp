// The family diagram's keys: arrows move the selection or the focus (or page the pictures under the pointer), Ctrl
// with Up and Down refocuses, single letters open windows, cite the active source or show the menu; and the wheel's
// steps through pictures and box details.
#include "diagrams/ui/CdDiagram.h"

#include "diagrams/CdKeyNavigation.h"
#include "diagrams/CdPerson.h"

#include "model/FTModelDefaults.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QKeyEvent>

#include <optional>

namespace {
using CdKeyNavigation::Arrow;

// An empty result means the key is not an arrow. An empty optional equals no Arrow value, so the
// comparisons in keyPressEvent are simply false for other keys.
std::optional<Arrow> arrowOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return Arrow::Up;
    case Qt::Key_Down:
        return Arrow::Down;
    case Qt::Key_Left:
        return Arrow::Left;
    case Qt::Key_Right:
        return Arrow::Right;
    default:
        return std::nullopt;
    }
}

bool isModifierOnly(int key)
{
    return key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}
}

// Adds key targets to those the layout reports. They have no point on the diagram, so hasPoint is
// cleared for each.
QList<ClickTargets::Target> CdDiagram::clickTargets() const
{
    QList<ClickTargets::Target> out = m_layout.clickTargets();
    // The keys of keyPressEvent below that open something for the selected person (M shows the menu a secondary
    // press shows, Backspace does what Delete does, and R opens something only while no source is active).
    static const std::pair<int, const char*> keys[] = {
        {Qt::Key_S, "the scratch pad"},
        {Qt::Key_T, "a new to-do item"},
        {Qt::Key_I, "the people index"},
        {Qt::Key_Delete, "the question before deleting the selected person"},
    };
    for (const auto& [key, opens] : keys) {
        ClickTargets::Target t;
        t.way = ClickTargets::Way::Key;
        t.hasPoint = false;
        t.key = key;
        // Qt's letter key codes equal the capital's character code, so Qt::Key_S becomes "S" and
        // then "s". Qt::Key_Delete lies above the 16-bit character range and has no letter, hence
        // the empty text.
        t.keyText = key == Qt::Key_Delete ? QString() : QString(QChar(key)).toLower();
        t.opens = QString::fromLatin1(opens);
        out << t;
    }
    return out;
}

// The order decides who gets a key: first the picture under the pointer, then Ctrl with Up or
// Down, then the letters and Delete, and last plain arrows. Whatever none of them takes goes to
// the base class.
void CdDiagram::keyPressEvent(QKeyEvent* event)
{
    if (scrollMugShotForArrowKey(event))
        return;
    const int key = event->key();
    FTMoc* moc = this->moc();
    if (!moc || isModifierOnly(key)) {
        FamilyDiagramPane::keyPressEvent(event);
        return;
    }
    FTPerson* selected = selectedPerson();
    CdPerson* selectedBox = m_layout.findPerson(selected);
    const std::optional<Arrow> arrow = arrowOf(key);
    const bool vertical = arrow == Arrow::Up || arrow == Arrow::Down;
    // Ctrl with Left or Right is not caught here and goes on to the plain arrow handling below.
    if ((event->modifiers() & Qt::ControlModifier) && vertical) {
        // With the focal person selected, Up and Down step to the previous and next sibling. With
        // someone else selected, either arrow makes that person focal, provided they have a box in
        // the layout.
        if (selected && selected == focalPerson()) {
            if (arrow == Arrow::Up)
                promotePreviousSiblingToFocalPerson();
            else
                promoteNextSiblingToFocalPerson();
        } else if (selectedBox && selectedBox->person()) {
            focusOnWithUndoName(selectedBox->person());
        }
        return;
    }
    switch (key) {
    case Qt::Key_R:
        // The menu's key equivalent promises it with no modifier.
        m_commands.attachPersonToActiveSource(selected);
        return;
    case Qt::Key_S:
        m_commands.displayScratchPad();
        return;
    case Qt::Key_T:
        m_commands.todoAdd();
        return;
    case Qt::Key_I:
        m_commands.peopleIndexWindow();
        return;
    case Qt::Key_M:
        showMenuAtSelectedBox();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        m_commands.deletePerson(selectedBox);
        return;
    default:
        break;
    }
    if (!arrow) {
        FamilyDiagramPane::keyPressEvent(event);
        return;
    }
    // The direction depends on which side the children are drawn, so Left and Right follow the
    // layout. A move yields a person to focus on or else a box to select; focus is looked at
    // first.
    const CdKeyNavigation::Move move = CdKeyNavigation::move(
        m_layout, selectedBox, CdKeyNavigation::direction(*arrow, m_layout.childrenOnLeft()));
    if (move.focus)
        focusOnWithUndoName(move.focus);
    else
        moveSelectionTo(move.select);
}

// A null box or an empty slot leaves the selection as it is. The undo step is named before the
// selection changes.
void CdDiagram::moveSelectionTo(CdPerson* box)
{
    FTPerson* person = box ? box->person() : nullptr;
    if (!person || !moc())
        return;
    nameUndoStep("Select", person);
    setSelectedPerson(person);
}

// At the last sibling there may be no one to go to; focusOnWithUndoName ignores a null person.
void CdDiagram::promoteNextSiblingToFocalPerson()
{
    focusOnWithUndoName(CdKeyNavigation::sibling(focalPerson(), +1));
}

void CdDiagram::promotePreviousSiblingToFocalPerson()
{
    focusOnWithUndoName(CdKeyNavigation::sibling(focalPerson(), -1));
}

// ---- Pictures and details ----------------------------------------------------------------------------------------

bool CdDiagram::scrollMugShotForArrowKey(QKeyEvent* event)
{
    // True means the key is used up and keyPressEvent stops; false lets the arrow move the
    // selection or focus instead.
    const std::optional<Arrow> arrow = arrowOf(event->key());
    // m_pointer keeps its last position after the pointer has left, so it counts only while
    // m_pointerInside is set.
    if (!arrow || !m_pointerInside)
        return false;
    CdPerson* box = getClickedMugShot(m_pointer);
    FTPerson* person = box ? box->person() : nullptr;
    if (!person)
        return false;
    // Swallowed: a key held down would race through the pictures.
    if (!m_throttle.acceptKey(qint64(event->timestamp())))
        return true;
    const QList<FTPicture*> pictures = person->picturesArray();
    // Even with nothing to page, the arrow is used up while the pointer rests on a mug shot, so
    // the selection does not jump.
    if (pictures.size() < 2)
        return true;
    // A reference into the layout's picture state: the assignment below is what showPagedPicture
    // reads, so it must come before that call.
    int& gPicNum = m_layout.pictureState().gPicNum;
    const int paged = CdKeyNavigation::pagedPicture(gPicNum, int(pictures.size()),
                                                    arrow == Arrow::Right || arrow == Arrow::Down);
    if (paged == gPicNum)
        return true;
    gPicNum = paged;
    return showPagedPicture(box, pictures);
}

// The wheel's counterpart of scrollMugShotForArrowKey. wheelEvent has already applied the
// throttle, so none is applied here.
void CdDiagram::scrollMugShotFor(CdPerson* box, double dx, double dy)
{
    FTPerson* person = box ? box->person() : nullptr;
    if (!person)
        return;
    const QList<FTPicture*> pictures = person->picturesArray();
    int& gPicNum = m_layout.pictureState().gPicNum;
    const int paged = CdKeyNavigation::pagedPictureByWheel(gPicNum, int(pictures.size()), dx, dy);
    if (paged == gPicNum)
        return;
    gPicNum = paged;
    showPagedPicture(box, pictures);
}

// Shows the picture at the shared gPicNum, which must index the list passed in. Returns false for
// an index outside the list, as with an empty one, or for a picture without a thumbnail.
bool CdDiagram::showPagedPicture(CdPerson* box, const QList<FTPicture*>& pictures)
{
    CdLayout::PictureState& state = m_layout.pictureState();
    if (state.gPicNum < 0 || state.gPicNum >= pictures.size())
        return false;
    const QImage thumbnail = pictures[state.gPicNum]->thumbnailImage();
    if (thumbnail.isNull())
        return false;
    if (box == m_layout.focalBox()) {
        // These flags hold only for this one load and paint. repaint() paints at once, while they
        // are set; update() would paint later, after they are cleared.
        state.bDrawFocusRing = true;
        state.bScrollDefaultPicture = true;
        m_layout.loadFocalPicture();
        // Tells mouseExited to load the focal person's default picture again once the pointer
        // leaves.
        m_focalPicturePaged = true;
        repaint();
        state.bDrawFocusRing = false;
        state.bScrollDefaultPicture = false;
    } else {
        displayMugshotImage(thumbnail, box->rclMugShot(), int(pictures.size()));
    }
    return true;
}

// The box is not used: the name option is one stored setting, so a wheel step over one box changes
// the details for the whole diagram.
void CdDiagram::scrollDetailsFor(CdPerson*, double dy)
{
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = QStringLiteral("cdNameOption");
    const int option = CdKeyNavigation::steppedNameOption(int(defaults.integerForKey(key)), dy);
    // Stored before the notification, so that whoever receives it reads the new value.
    defaults.setInteger(key, option);
    NotificationCenter::defaultCenter().post(QStringLiteral("cdNameOptionChanged"));
    // The ancestral labels are made with the boxes.
    if (option == CdLayout::kConsanguinityOption || option == CdLayout::kAhnentafelOption)
        setRefreshArray(true);
    else
        schedulePrepare();
    update();
}
