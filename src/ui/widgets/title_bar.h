#pragma once
// The bar at the top of a page: back arrow (pushed pages), drawer button, title, then the
// page's own buttons, on the flavour's primary colour.
#include <QColor>
#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace ixa::ui {

class TitleBar final : public QFrame {
  Q_OBJECT
 public:
  TitleBar(const QString& title, const QColor& background, const QColor& foreground,
           bool withDrawer, QWidget* parent = nullptr);

  void setBackVisible(bool visible);
  void setCentredTitle(bool centred);
  // Adds a widget after the title (marks, buttons).
  void addTrailing(QWidget* widget);
  QColor foreground() const { return foreground_; }
  QLabel* titleLabel() const { return title_; }

 Q_SIGNALS:
  void backClicked();
  void drawerClicked();

 private:
  QColor foreground_;
  QHBoxLayout* row_;
  QToolButton* back_;
  QToolButton* drawer_ = nullptr;
  QLabel* title_;
};

}  // namespace ixa::ui
