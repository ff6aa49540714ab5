#pragma once
// The side menu: slides in from the left over the page on a dimmed backdrop. A tap on the
// backdrop or a back request closes it; an entry closes it and opens its route on top of the
// current page.
#include "platform/launcher/url_launcher.h"
#include "ui/widgets/overlay.h"
#include "utils/global_var.h"

class QFrame;

namespace ixa::ui {

class Page;

class Drawer final : public Overlay {
  Q_OBJECT
 public:
  // Builds the drawer for `page` (from its route arguments) and slides it in.
  static Drawer* open(Page& page);

  void close();
  void backRequested() override { close(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  explicit Drawer(Page& page);
  void build(Page& page);
  void launchEmail();

  CustomDefaults flavor_;
  UrlLauncher launcher_;
  QFrame* panel_ = nullptr;
  bool closing_ = false;
};

}  // namespace ixa::ui
