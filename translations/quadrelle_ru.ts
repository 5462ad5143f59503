<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>Игра на память с четырьмя цветными панелями и их звуками</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>© 2026 Разработчики Quadrelle</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Распространяется на условиях GNU General Public License версии 3 или более поздней (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>О программе Quadrelle</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>Красная панель, клавиша 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>Зелёная панель, клавиша 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>Синяя панель, клавиша 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>Жёлтая панель, клавиша 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 не задана</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 = %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle: нет экрана, на котором можно показать игру (%1)</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>%1 отсутствует</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>%1 не удаётся прочитать</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 — не файл</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 пуст</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 больше, чем может быть звук</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 — не файл WAV</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 длиннее, чем может длиться звук</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 — не звук, который игра может прочитать</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle: звуковые файлы в %1: %2; игра идёт без звука</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle: звуковые файлы в %1: %2; эти звуки не прозвучат</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between two cues named</comment>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>WRONG</source>
        <translation>ОШИБКА</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>Раунд: %1</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>Состояние игры</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>Повторяйте каждую последовательность звуков клавишами от 1 до 4, по одной клавише на каждую панель</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Новая игра</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Полный экран</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>&amp;О программе Quadrelle</translation>
    </message>
</context>
</TS>
