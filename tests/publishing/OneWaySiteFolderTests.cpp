// A set of web pages is made as every file the user keeps is: whole or not at all. A run killed while it writes its
// pages leaves nothing under a page set's name, nor under a name of its own, and the one sweep clears what it left.
#include "publishing/PublishAsHtml.h"
#include "publishing/WebPageSets.h"

#include "KilledWriter.h"

namespace {

const TestSupport::ChildRoutine kPages("one-way-site-folder", [](const QStringList& args) {
    const KilledWriter::Child child(args);
    if (!child.opened.moc)
        return 1;
    PublishAsHtml generator(child.opened.moc.get());
    HtmlOptions options;
    options.excludeLivingPeople = false;
    generator.setOptions(options);
    generator.setKinship(0);
    return generator.generateReport() ? 0 : 2;
});

} // namespace

TEST(OneWaySiteFolder, ARunKilledWhileItBuildsLeavesNoHalfFolderUnderAnyName)
{
    const KilledWriter::Scene scene("site-folder", QStringLiteral("/Reports"));
    ASSERT_TRUE(scene.created);
    KilledWriter::expectEveryKillLeavesOnlyTemporaries("one-way-site-folder", scene, {4096});
    EXPECT_TRUE(WebPageSets::pageSetFolders(scene.folder).isEmpty());

    // Nobody holds what the killed runs left: the next start's sweep takes it all.
    EXPECT_GE(WholeFile::removeStaleTemporaries(scene.folder), 1);
    EXPECT_EQ(QDir(scene.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}
