#pragma once

// A web page as a reader sees it. The view draws its page apart from the window, a few frames after the page has
// loaded, and says nothing when it has: a grab made at once shows a blank view, or the page it showed before.
//
//   ASSERT_TRUE(TestSupport::waitUntil([&] { return loaded; }, "the page to load"));
//   ASSERT_TRUE(TestSupport::waitForPaintedPage(view, before));
//   saveScreenshot(&view, "web-page");

#include "TestSupport.h"

#include <QImage>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace TestSupport {

// Whether every pixel of the picture is of one colour (a view with nothing drawn in it).
inline bool isOneColour(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return true;
    const QRgb first = reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first)
                return false;
    }
    return true;
}

// Waits until the loaded page of `view` has been drawn: the page has run two animation frames (the second is
// begun only once the first has been drawn), and the view's grab shows the page, being neither of one colour nor
// `before` (what the view showed before the load; nothing for a view that showed no page). False, after a failure,
// when that never comes.
inline bool waitForPaintedPage(QWebEngineView& view, const QImage& before = {})
{
    view.page()->runJavaScript(QStringLiteral("window.kinloomFramesDrawn = false;"
                                              "requestAnimationFrame(() => requestAnimationFrame(() => {"
                                              "    window.kinloomFramesDrawn = true; }));"));
    // Shared with the answers, which may come after this function has given up.
    struct Frames {
        bool drawn = false;
        bool asking = false;
    };
    const auto frames = std::make_shared<Frames>();
    const bool framed = waitUntil(
        [&] {
            if (!frames->asking) {
                frames->asking = true;
                view.page()->runJavaScript(QStringLiteral("window.kinloomFramesDrawn === true"),
                                           [frames](const QVariant& answer) {
                                               frames->drawn = answer.toBool();
                                               frames->asking = false;
                                           });
            }
            return frames->drawn;
        },
        "the page's frames");
    if (!framed)
        return false;
    return waitUntil(
        [&] {
            const QImage shown = view.grab().toImage();
            return shown != before && !isOneColour(shown);
        },
        "the page to be drawn");
}

} // namespace TestSupport
