#pragma once

// The texts a widget draws, as the screen shows them: a paint device that keeps every text drawn on it, with where it
// stands, for widgets that paint their own texts (a chart, a button drawn by hand) where no label or model holds them,
// and for how a text is laid out (LaidOut).
//
//   const QStringList texts = drawnTexts(chartView);

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <QTransform>
#include <QWidget>

#include <climits>

// A piece of text as Qt draws it: at its baseline's left end, its width, and whether its letters run right to left.
struct DrawnPiece {
    QPointF at;
    double width = 0;
    QString text;
    bool rightToLeft = false;
};

class DrawnTexts : public QPaintDevice {
public:
    explicit DrawnTexts(QSize size)
        : m_size(size.expandedTo(QSize(1, 1)))
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<DrawnPiece>& pieces() const { return m_engine.pieces; }
    QStringList texts() const
    {
        QStringList out;
        for (const DrawnPiece& p : m_engine.pieces)
            out << p.text;
        return out;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 96; // the resolutions
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            pieces << DrawnPiece { transform.map(at), item.width(), item.text(),
                bool(item.renderFlags() & QTextItem::RightToLeft) };
        }
        Type type() const override { return QPaintEngine::User; }
        QTransform transform;
        QList<DrawnPiece> pieces;
    };
    mutable Engine m_engine;
    QSize m_size;
};

inline QStringList drawnTexts(QWidget* widget)
{
    DrawnTexts device(widget->size());
    widget->render(&device);
    return device.texts();
}
