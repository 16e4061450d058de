// Program entry of the install menu.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("QWeave Setup Menu"));
  label.show();
  return app.exec();
}
