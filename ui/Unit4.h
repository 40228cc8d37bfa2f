// The about dialog.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

namespace ui {

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* parent = nullptr);

  void BitBtn1Click();

  // The last line: a link that opens the guide at `guidePath`, shortened in
  // the middle where the whole path would not fit on the line.
  void ShowGuide(const QString& guidePath);

  // The link's command: the guide in the system's browser, or where nothing
  // opens it, a box that says so and gives the guide's path to copy.
  void OpenGuide(const QUrl& url);
  // What opens a page in the system's browser, false where nothing could
  // (a desktop without a program for web pages): QDesktopServices::openUrl.
  std::function<bool(const QUrl&)> OpenUrl;

  QTextBrowser* Memo1;
  QPushButton* BitBtn1;
};

}  // namespace ui
