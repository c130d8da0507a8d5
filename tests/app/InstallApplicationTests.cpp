/*
 * Starts the application the way the real program does and then checks that its function hooks
 * were filled in. everyHook() turns the hook structs, the relative dialogs, the database undo and
 * the toolbar handlers into a list of names with a set or not-set flag, and the test compares that
 * list with kWaiting, the names allowed to be empty. The static_asserts tie the four hook structs
 * to the list at build time, so a member added to one of them cannot go unchecked. The hooks live
 * in shared objects, so the list means something only after installApplication() and
 * awakeFromNib() have run.
 */
#include "app/InstallApplication.h"

#include "diagrams/DiagramHooks.h"
#include "editor/ui/EditorHooks.h"
#include "model/ModelHooks.h"
#include "model/RelativeDialogs.h"
#include "sources/SourceHooks.h"

#include "shell/ui/AppController.h"
#include "shell/ui/ToolbarController.h"

#include "platform/ui/WindowKeys.h"

#include "../shell/ui/ApplicationFixture.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Every hook of the real program, by name, and whether it is set. A hook added to one of these structs must be
// added here too: the sizes below stop the build until it is.
template <class T> bool set(const T& hook) { return bool(hook); }

// The result is a snapshot: each flag is worked out during the call, and a hook assigned later
// does not change a list already returned. The names matter beyond the failure message, since
// kWaiting is looked up by the same string and a differently spelled entry there would match
// nothing.
QList<std::pair<QString, bool>> everyHook()
{
    const DiagramHooks& d = DiagramHooks::shared();
    const EditorHooks& e = EditorHooks::shared();
    const ModelHooks& m = ModelHooks::shared();
    const SourceHooks& s = SourceHooks::shared();
    // set() only asks whether a hook holds a target and never calls it, so building the list opens
    // no dialog and does not run terminate or beep. The rows after SourceHooks come from outside
    // the four structs, so no size check covers them and a new toolbar item has to be added here
    // by hand.
    return {
        {"DiagramHooks::notesDialog", set(d.notesDialog)},
        {"DiagramHooks::pcRelTypeDialog", set(d.pcRelTypeDialog)},
        {"DiagramHooks::disconnectPerson", set(d.disconnectPerson)},
        {"DiagramHooks::associatedPersonDialog", set(d.associatedPersonDialog)},
        {"DiagramHooks::addSameSexPartner", set(d.addSameSexPartner)},
        {"DiagramHooks::addAssociatedPerson", set(d.addAssociatedPerson)},
        {"DiagramHooks::attachExistingPersonAsAssociatedPerson", set(d.attachExistingPersonAsAssociatedPerson)},
        {"DiagramHooks::selectSpouse", set(d.selectSpouse)},
        {"DiagramHooks::pictureEditor", set(d.pictureEditor)},
        {"DiagramHooks::pictureTitle", set(d.pictureTitle)},
        {"DiagramHooks::imagesOnClipboard", set(d.imagesOnClipboard)},
        {"DiagramHooks::addPicturesFromClipboard", set(d.addPicturesFromClipboard)},
        {"DiagramHooks::imagesInDrag", set(d.imagesInDrag)},
        {"DiagramHooks::addPicturesFromDrag", set(d.addPicturesFromDrag)},
        {"DiagramHooks::copyPersonFromOtherModel", set(d.copyPersonFromOtherModel)},
        {"DiagramHooks::mergeSelectedPersonFromAnotherDatabase", set(d.mergeSelectedPersonFromAnotherDatabase)},
        {"DiagramHooks::sourcesWindow", set(d.sourcesWindow)},
        {"DiagramHooks::todoAdd", set(d.todoAdd)},
        {"DiagramHooks::scratchPad", set(d.scratchPad)},
        {"DiagramHooks::peopleIndex", set(d.peopleIndex)},
        {"DiagramHooks::preferences", set(d.preferences)},
        {"DiagramHooks::hierarchyDiagram", set(d.hierarchyDiagram)},
        {"DiagramHooks::saveDiagram", set(d.saveDiagram)},

        {"EditorHooks::eventEditor", set(e.eventEditor)},
        {"EditorHooks::personalTimeline", set(e.personalTimeline)},
        {"EditorHooks::pictureEditor", set(e.pictureEditor)},
        {"EditorHooks::transcription", set(e.transcription)},
        {"EditorHooks::imagesInPasteboard", set(e.imagesInPasteboard)},
        {"EditorHooks::addPicturesFromPasteboard", set(e.addPicturesFromPasteboard)},
        {"EditorHooks::defaultPictureView", set(e.defaultPictureView)},
        {"EditorHooks::citationsPage", set(e.citationsPage)},
        {"EditorHooks::narrativeReportSheet", set(e.narrativeReportSheet)},
        {"EditorHooks::hierarchyWindow", set(e.hierarchyWindow)},
        {"EditorHooks::sourcesEditor", set(e.sourcesEditor)},
        {"EditorHooks::placeField", set(e.placeField)},

        {"ModelHooks::dataDirectory", set(m.dataDirectory)},
        {"ModelHooks::supportEmailAddress", set(m.supportEmailAddress)},
        {"ModelHooks::reportCurrentException", set(m.reportCurrentException)},
        {"ModelHooks::terminate", set(m.terminate)},
        {"ModelHooks::beep", set(m.beep)},
        {"ModelHooks::currentDocumentMoc", set(m.currentDocumentMoc)},
        {"ModelHooks::fileWentBack", set(m.fileWentBack)},
        {"ModelHooks::readsStopped", set(m.readsStopped)},
        {"ModelHooks::moveThumbnails", set(m.moveThumbnails)},
        {"ModelHooks::createEventTypeIndex", set(m.createEventTypeIndex)},
        {"ModelHooks::openMapWindow", set(m.openMapWindow)},
        {"ModelHooks::personEditorPage", set(m.personEditorPage)},

        {"SourceHooks::activeSourceChanged", set(s.activeSourceChanged)},

        {"RelativeDialogs", RelativeDialogs::current() != nullptr},
        // Ctrl+Z and Ctrl+Shift+Z in a window without the Edit menu.
        {"WindowKeys::databaseUndo", WindowKeys::hasDatabaseUndo()},

        {"Toolbar::PeopleIndex", set(ToolbarController::itemHandler(ToolbarController::kPeopleIndex))},
        {"Toolbar::ProjectView", set(ToolbarController::itemHandler(ToolbarController::kProjectView))},
        {"Toolbar::Preferences", set(ToolbarController::itemHandler(ToolbarController::kPreferences))},
        {"Toolbar::Ancestors", set(ToolbarController::itemHandler(ToolbarController::kAncestors))},
        {"Toolbar::Descendants", set(ToolbarController::itemHandler(ToolbarController::kDescendants))},
        {"Toolbar::ActiveSource", set(ToolbarController::itemHandler(ToolbarController::kActiveSource))},
        {"Toolbar::Print", set(ToolbarController::itemHandler(ToolbarController::kPrint))},
    };
}

// The same size as every std::function, so a member added to a struct without a line above fails to build.
constexpr size_t kHook = sizeof(std::function<void()>);
// The factor is the number of rows above for that struct. A 24th std::function in DiagramHooks
// makes its size 24 * kHook, the comparison with 23 * kHook fails and the build stops. Raise the
// number together with the new row, because the assertion sees only the struct's size and not the
// list.
static_assert(sizeof(DiagramHooks) == 23 * kHook, "a DiagramHooks member is missing from everyHook()");
static_assert(sizeof(EditorHooks) == 12 * kHook, "an EditorHooks member is missing from everyHook()");
static_assert(sizeof(ModelHooks) == 12 * kHook, "a ModelHooks member is missing from everyHook()");
static_assert(sizeof(SourceHooks) == 1 * kHook, "a SourceHooks member is missing from everyHook()");

// Hooks that the subsystems not built yet will set, each with the issue that sets it. Each issue that lands takes
// its lines out; an empty list means the program is wired whole.
const QMap<QString, int> kWaiting = {
};
}

using ProgramWiring = ApplicationFixture;

// The comparison runs both ways. An empty hook fails unless kWaiting names it, and a filled hook
// fails if kWaiting still names it.
TEST_F(ProgramWiring, EveryHookOfTheRealProgramIsSetButThoseOfSubsystemsStillToCome)
{
    {
        AppController controller;
        // The hooks are read only after both this call and awakeFromNib(), so one filled in by
        // either step counts as set.
        installApplication(controller);
        // A failed start ends the test here, instead of being reported as a long list of empty
        // hooks.
        ASSERT_TRUE(controller.awakeFromNib());
        // Names are gathered first, so one run reports all the offending hooks and not just the
        // first.
        QStringList unset, setButWaiting;
        for (const auto& [name, isSet] : everyHook()) {
            if (!isSet && !kWaiting.contains(name))
                unset << name;
            if (isSet && kWaiting.contains(name))
                setButWaiting << name;
        }
        EXPECT_TRUE(unset.isEmpty()) << "left empty in the real program: " << unset.join(", ").toStdString();
        // A name left in the list after its hook is set would excuse that hook if it became empty
        // again, so a stale entry counts as a failure.
        EXPECT_TRUE(setButWaiting.isEmpty())
            << "set now, take them out of the waiting list: " << setButWaiting.join(", ").toStdString();
        // This only records a success and has no effect on the outcome, which the two expectations
        // above decide.
        if (kWaiting.isEmpty())
            SUCCEED() << "every hook is set: nothing waits for a later subsystem";
    }
}
