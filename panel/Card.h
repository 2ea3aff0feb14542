// The card of one clip in the panel's row: its kind, title, source application,
// a mark when it was recorded from selected text, a preview by kind, its age and
// the Ctrl+digit that pastes it. Cards only show
// and report clicks; the panel decides what they do. A card is refilled, not
// rebuilt, when the panel lists other clips.
#pragma once

#include "panel/CardFace.h"
#include "store/Clip.h"
#include "store/Clock.h"

#include <QImage>
#include <QPixmap>
#include <QTextLayout>
#include <QWidget>

#include <climits>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class Thumbnails;
class Workspace;

class Card final : public QWidget {
public:
    // thumbnails: where the pictures of image clips come from.
    Card(Workspace& workspace, Thumbnails& thumbnails, QWidget* parent);
    ~Card() override;

    // Shows a clip. `imagePath` is the clip's image file, `number` 1 to 9 for
    // the first nine cards, `boardColor` the colour of the clip's pinboard.
    void setClip(const Clip& clip, const std::optional<QString>& imagePath, std::optional<int> number,
        std::optional<QColor> boardColor, double now, const QString& query = {});

    const Clip& clip() const { return clip_; }
    const CardFace& face() const { return face_; }
    const std::optional<QColor>& boardColor() const { return boardColor_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    // While the row of cards has the keyboard, the selected card shows it.
    void setFocusShown(bool shown);

    // A left press, with its click count (2 for a double click).
    std::function<void(int)> onClick;
    // A right press, with the pointer's global position.
    std::function<void(QPoint)> onMenu;

    static QString ago(double date, double now = Clock::now()) { return CardFace::ago(date, now); }
    // Forgets the application icons looked up so far (an application may have
    // been installed or removed since).
    static void forgetAppIcons();

    // Where the preview goes, in the card's own coordinates.
    QRect bodyRect() const;
    // What dragging the card out carries; none when there is nothing to drag.
    std::unique_ptr<QMimeData> dragData() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    static constexpr QRect kindIconRect{11, 9, 16, 16};
    static constexpr QRect titleRect{31, 8, 132, 17};
    static constexpr QRect appIconRect{168, 7, 18, 18};

    // The selected-text mark: in the application icon's place, or just before it.
    QRect markRect();

    void paintText(QPainter& painter, const QRect& body);
    void paintLink(QPainter& painter, const QRect& body);
    void paintImage(QPainter& painter, const QRect& body);
    void paintFile(QPainter& painter, const QRect& body);
    // A thumbnail shrunk to fit the body; null for a picture that cannot be shown.
    QPixmap fitted(const QImage& image) const;
    // Lays out text wrapped at any character (but never before a character
    // that may not begin a line), only as many lines as fit `height`.
    static void wrap(QTextLayout& layout, int width, int height, int maxLines = INT_MAX, Qt::Alignment alignment = Qt::AlignLeft);
    const QPixmap& appIcon();
    // The body's text laid out with what the search matched marked.
    void layOutBody(const QFont& font, int width, int height);
    void startDrag();

    Workspace& workspace;
    Thumbnails& thumbnails;
    Clip clip_;
    CardFace face_;
    std::optional<QString> imagePath;
    std::optional<QColor> boardColor_;
    bool selected_ = false;
    bool focusShown = false;

    // Made on the first paint after a change and kept until the next one.
    std::unique_ptr<QTextLayout> bodyLayout;
    // The fitted thumbnail; none while it is being decoded.
    std::optional<QPixmap> preview;
    std::optional<QPixmap> appIcon_;
    std::optional<QPoint> pressedAt;
};
