// The diagram colours window: its colour buttons, shading controls and scheme buttons write the user defaults at
// once, repaint the window itself and redraw the diagram.
#include "CdDiagramViewFixture.h"

#include "Screenshot.h"

#include "diagrams/ui/DiagramColours.h"

#include "shell/InterfaceColours.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>

namespace {

// Adds the colours window to the base fixture's diagram and counts the RefreshAllViews
// notifications posted while a test runs. The count tells a single colour change, which posts
// none, from a scheme button, which posts one.
class DiagramColoursWindow : public CdDiagramView {
protected:
    void SetUp() override
    {
        CdDiagramView::SetUp();
        // The callback captures this fixture, so it is registered with the fixture as its
        // observer. TearDown can then remove it by that key before the object goes.
        NotificationCenter::defaultCenter().addObserver("RefreshAllViews", nullptr,
                                                        [this](const Notification&) { ++refreshes; }, this);
        panel = std::make_unique<DiagramColours>(diagram.get());
        panel->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The panel was built on a raw pointer to the diagram, so it is destroyed before the base
        // fixture tears down.
        panel.reset();
        NotificationCenter::defaultCenter().removeObserversOf(this);
        CdDiagramView::TearDown();
    }
    QColor background() const { return panel->palette().color(QPalette::Window); }
    // Whether the diagram rebuilds its boxes (and so reads the colours) at its next pass.
    bool diagramRedraws()
    {
        // The count is compared across a single prepare(), so exactly one rebuild is accepted. The
        // call also uses up the pending rebuild, so each further check needs a fresh change before
        // it.
        const int before = diagram->rebuildCount();
        diagram->prepare();
        return diagram->rebuildCount() == before + 1;
    }

    std::unique_ptr<DiagramColours> panel;
    int refreshes = 0;
};

TEST_F(DiagramColoursWindow, AChosenColourIsStoredAndShownAtOnce)
{
    EXPECT_EQ(background(), InterfaceColours::PanelColour());
    saveScreenshot(panel.get(), "diagram-colours");

    panel->setColour("panelsBgColour", QColor(200, 180, 230));
    EXPECT_EQ(UserDefaults::standard().colorForKey("panelsBgColour"), QColor(200, 180, 230));
    EXPECT_EQ(background(), QColor(200, 180, 230));
    EXPECT_TRUE(diagramRedraws());

    panel->setColour("spouseColour", QColor(250, 240, 10));
    EXPECT_EQ(UserDefaults::standard().colorForKey("spouseColour"), QColor(250, 240, 10));
    EXPECT_TRUE(diagramRedraws());
    // The diagram's background goes through the diagram, which keeps it for its shading.
    panel->setColour("cdBgColour", QColor(10, 20, 30));
    EXPECT_EQ(UserDefaults::standard().colorForKey("cdBgColour"), QColor(10, 20, 30));
    EXPECT_TRUE(diagramRedraws());
    // Three colours have been set by now, and none of them reached the views through
    // RefreshAllViews.
    EXPECT_EQ(refreshes, 0);

    panel->diagramShadingSlider()->setValue(70);
    panel->boxShadingSlider()->setValue(5);
    panel->shadowSizeField()->setValue(9);
    // The sliders work in whole percent and the defaults hold fractions: 70 is stored as 0.7 and 5
    // as 0.05. The shadow size is stored as typed, 9.
    EXPECT_DOUBLE_EQ(UserDefaults::standard().doubleForKey("cdColourGradient"), 0.7);
    EXPECT_DOUBLE_EQ(UserDefaults::standard().doubleForKey("cdPersonColourGradient"), 0.05);
    EXPECT_DOUBLE_EQ(UserDefaults::standard().doubleForKey("cdShadowSize"), 9);
    panel->shadowsBox()->setChecked(false);
    EXPECT_FALSE(UserDefaults::standard().boolForKey("showShadows"));
    EXPECT_FALSE(panel->shadowSizeField()->isEnabled());
    EXPECT_TRUE(diagramRedraws());
}

TEST_F(DiagramColoursWindow, ASchemeButtonRecoloursTheWindowAndRefreshesEveryViewOnce)
{
    panel->findChild<QPushButton*>("setDemoColours")->click();
    // A scheme changes several settings, yet the views are told only once, after a single click.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(background(), QColor(187, 211, 185));
    // The controls must follow the scheme too. A slider at 50 stands for a stored gradient of 0.5.
    EXPECT_EQ(panel->diagramShadingSlider()->value(), 50);
    EXPECT_EQ(panel->shadowSizeField()->value(), 15);
    EXPECT_TRUE(diagramRedraws());
    saveScreenshot(panel.get(), "diagram-colours-demo");

    // The classic panels are the desktop's own window colour.
    panel->findChild<QPushButton*>("setClassicColours")->click();
    // The counter is not reset between the clicks, so 2 means one more refresh.
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(background(), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(UserDefaults::standard().colorForKey("cdBgColour"), QColor(Qt::white));
}

} // namespace
