// The yardstick for start-up: a Qt 6 main window with nothing of the game in
// it, the game's size and place, its client area filled with the colour of
// the game's top left panel so that the benchmark sees it drawn the same way.
// With --text it also has a File menu and a line of bold text, as the game
// does, which is what brings in the fonts.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare");
    auto* client = new QWidget;
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0, 0));
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        QMenu* file = window.menuBar()->addMenu("&File");
        file->addAction("&New Game");
        file->addAction("&Exit");
        auto* label = new QLabel("Round: 1", client);
        QFont font("Arial");
        font.setPointSizeF(9.75);
        font.setBold(true);
        label->setFont(font);
        label->move(90, 105);
    }
    window.setGeometry(76, 133, 225, 245);
    window.show();
    return QApplication::exec();
}
