// The charts' titles with a right-to-left name, or a name holding a stray right-to-left override: the years after
// the name keep their order in the window's title, in the title drawn above the chart and in the chosen person's
// line, as Qt lays them out.
#include "HierarchyWindowFixture.h"

#include "ReadingOrder.h"

#include "shell/ui/ElidedLabel.h"

namespace {

class IsolatedOnScreenCharts : public HierarchyWindow { };

TEST_F(IsolatedOnScreenCharts, TitlesKeepTheYearsAfterTheRootsName)
{
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        FTPerson* root = person(row.name, M(), 1918, 1946);
        child(root, "Ivy Root", F(), 1940);
        link(person("Dan Root", M(), 1890), root);
        for (const bool ancestors : { false, true }) {
            open(root, ancestors);
            EXPECT_TRUE(ReadingOrder::readsInOrder(window->windowTitle(), "(1918 - 1946)"));
            EXPECT_TRUE(ReadingOrder::readsInOrder(commands().dialogTitle(), "(1918 - 1946)"));
            // The chosen person's line under the chart starts with the name.
            commands().setSelectedHierarchy(node(root));
            settle();
            EXPECT_TRUE(ReadingOrder::readsInOrder(
                window->selectedPersonsInfoTextField()->text(), QStringLiteral("ID %1").arg(root->numericId())));
        }
    }
}

} // namespace
