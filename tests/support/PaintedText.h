#pragma once
// What a widget paints as text: each text it draws, in the font it draws it
// in and where, so that a test can tell whether every character of a value
// shows (a text elided or scrolled out of its box is painted otherwise).

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

struct PaintedText {
    QString text;
    QFont font;
    QPointF at;  // the start of its baseline, in the painted widget's coordinates
    qreal left() const { return at.x(); }
    qreal right() const { return at.x() + QFontMetricsF(font).horizontalAdvance(text); }
};

namespace painted {

class Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
    }
    // Only text counts: everything else is drawn nowhere.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        if (!item.text().isEmpty()) texts.append({item.text(), item.font(), transform_.map(p)});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<PaintedText> texts;

private:
    QTransform transform_;
};

// A device as large as the widget, at its resolution (fonts keep their sizes).
class Device : public QPaintDevice {
public:
    explicit Device(const QWidget* w) : widget_(w) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable Engine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return widget_->width();
        case PdmHeight: return widget_->height();
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDpiX: return widget_->logicalDpiX();
        case PdmDpiY: return widget_->logicalDpiY();
        case PdmPhysicalDpiX: return widget_->physicalDpiX();
        case PdmPhysicalDpiY: return widget_->physicalDpiY();
        case PdmWidthMM: return widget_->widthMM();
        case PdmHeightMM: return widget_->heightMM();
        default: return widget_->colorCount();
        }
    }

private:
    const QWidget* widget_;
};

}  // namespace painted

// The texts `widget` paints (its children included), as it paints them now.
inline QList<PaintedText> PaintedTexts(QWidget* widget)
{
    painted::Device device(widget);
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.engine.texts;
}
