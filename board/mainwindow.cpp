#include "board/mainwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "board/arrangeboard.h"
#include "board/design.h"
#include "board/icon.h"
#include "game/panels.h"

namespace quadrelle {

namespace {

QWidget* makeClientArea() {
    auto* client = new QWidget;
    client->setObjectName("client");
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::black);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    return client;
}

std::array<QtPanel, PanelCount> makePanels(QWidget* client) {
    auto make = [client](int i) {
        auto* widget = new PanelWidget(i, client);
        widget->setObjectName(QStringLiteral("panel%1").arg(i));
        widget->setAccessibleName(PanelLooks[i].name);
        QtPanel panel(widget);
        const design::Rect& r = design::Panels[i];
        panel.setLeft(r.left);
        panel.setTop(r.top);
        panel.setWidth(r.width);
        panel.setHeight(r.height);
        panel.setColour(PanelLooks[i].normal);
        return panel;
    };
    return {make(0), make(1), make(2), make(3)};
}

QLabel* makeLabel(QWidget* client) {
    auto* label = new QLabel(design::LabelText, client);
    label->setObjectName("statusLine");
    QFont font(design::LabelFont);
    font.setPointSizeF(design::LabelPointSize);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // Clicks on the text belong to the panel beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A screen reader reads the status as the label's name, which is its text
    // as long as no name of its own is set; QLabel announces each change.
    label->setAccessibleDescription(QObject::tr("Game status"));
    label->setGeometry(design::Label.left, design::Label.top, design::Label.width,
                       design::Label.height);
    label->adjustSize();
    return label;
}

}  // namespace

MainWindow::MainWindow(Speaker& speaker, std::function<void()> quit)
    : client_(makeClientArea()),
      panels_(makePanels(client_)),
      label_(makeLabel(client_)),
      playbackTimer_([this] { game_.onPlaybackTick(); }, this),
      flashTimer_([this] { game_.onFlashTick(); }, this),
      restartTimer_([this] { game_.onRestartTick(); }, this),
      game_(*this, runtime_, speaker) {
    setObjectName("mainWindow");
    setWindowTitle(design::Title);
    setWindowIcon(boardIcon());
    label_.setLeft(design::Label.left);
    label_.setTop(design::Label.top);

    setCentralWidget(client_);
    client_->installEventFilter(this);
    for (int i = 0; i < PanelCount; ++i) {
        PanelWidget* widget = panelWidget(i);
        connect(widget, &PanelWidget::pressed, this,
                [this](int index, int button) { game_.pressPanel(index, button); });
        connect(widget, &PanelWidget::released, this,
                [this](int index, int button) { game_.releasePanel(index, button); });
    }
    connect(&keys_, &PanelKeys::pressed, this,
            [this](int index, int button) { game_.pressPanel(index, button); });
    connect(&keys_, &PanelKeys::released, this,
            [this](int index, int button) { game_.releasePanel(index, button); });
    buildMenu(quit ? std::move(quit) : [] { QCoreApplication::exit(0); });
    placeOnScreen();
}

float MainWindow::clientWidth() const {
    return static_cast<float>(client_->width());
}

float MainWindow::clientHeight() const {
    return static_cast<float>(client_->height());
}

void MainWindow::arrangeBoard() {
    quadrelle::arrangeBoard(*this);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (loaded_) return;
    loaded_ = true;
    game_.startUp();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A window larger than all the screens together shows no more of the
    // board, while its backing store and each repaint grow with it: asked to
    // be 20000 pixels square, the window took 1.6 GB and held the game up for
    // seconds. Window managers keep to the screens; this is for what asks
    // past them, such as a script.
    const QScreen* on = screen();
    if (on == nullptr) return;
    const QSize bounded = event->size().boundedTo(on->virtualSize());
    if (bounded != event->size()) resize(bounded);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize && loaded_) game_.onResize();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (!keys_.press(*event)) QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!keys_.release(*event)) QMainWindow::keyReleaseEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The keys' releases go to the window that has the keyboard now.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) keys_.releaseHeldKeys();
}

void MainWindow::buildMenu(std::function<void()> quit) {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName("fileMenu");
    connect(file, &QMenu::aboutToShow, this, [this] {
        for (int i = 0; i < PanelCount; ++i) panelWidget(i)->releaseHeldButtons();
        keys_.releaseHeldKeys();
    });
    newGame_ = file->addAction(tr("&New Game"));
    newGame_->setObjectName("newGameAction");
    connect(newGame_, &QAction::triggered, this, [this] { game_.newGame(); });
    exit_ = file->addAction(tr("&Exit"));
    exit_->setObjectName("exitAction");
    connect(exit_, &QAction::triggered, this, [quit = std::move(quit)] { quit(); });
}

void MainWindow::placeOnScreen() {
    // The design places the client area, below the menu bar; the frame lies
    // around it. Where that reaches past the screen's free area, as it does
    // at a large scale factor, the window moves in, and shrinks only if it
    // is larger than that area.
    const int menuHeight = menuBar()->sizeHint().height();
    const design::Rect& area = design::ClientArea;
    QRect placed(area.left, area.top - menuHeight, area.width, area.height + menuHeight);
    if (const QScreen* on = screen()) {
        const QRect free = on->availableGeometry();
        placed.setSize(placed.size().boundedTo(free.size()));
        placed.moveLeft(std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
        placed.moveTop(std::clamp(placed.top(), free.top(), free.bottom() + 1 - placed.height()));
    }
    setGeometry(placed);
}

}  // namespace quadrelle
