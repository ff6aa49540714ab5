#pragma once
// Tells when the window shows a settled top page (the catalogue drawn, the device loaded or its
// error shown) and has painted it since: the moment a screenshot, or a benchmark's "first
// complete paint", is meaningful.
//
// Event-driven, no polling: it follows the navigator's top page, that page's settledChanged
// signal and the window's paint events. Each time the top page settles it asks for a repaint
// of the whole window and emits settledAndPainted once that paint pass is over and the layout
// and repaint requests it left behind (a body set while it ran) have run: the window then shows
// the whole page.
#include <QObject>
#include <QPointer>

namespace ixa::ui {

class App;
class Page;

class SettledPaintWatch final : public QObject {
  Q_OBJECT
 public:
  // Parented to `app`; starts watching at once (a page settled already is painted again).
  explicit SettledPaintWatch(App& app);

  // Asks for one more settledAndPainted once the window has painted again (for a change that
  // does not unsettle the page, such as a toast over it).
  void requestPaint();

 Q_SIGNALS:
  void settledAndPainted(ixa::ui::Page* page);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(Page* page);
  void pageChanged();
  void painted();

  App& app_;
  QPointer<Page> page_;
  QMetaObject::Connection settledLink_;
  bool awaitingPaint_ = false;
  bool emitQueued_ = false;
};

}  // namespace ixa::ui
