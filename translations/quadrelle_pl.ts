<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>Gra pamięciowa z czterema kolorowymi polami i ich dźwiękami</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Wersja %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>Copyright © 2026 Twórcy Quadrelle</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Na licencji GNU General Public License w wersji 3 lub późniejszej (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>O programie Quadrelle</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>Czerwone pole, klawisz 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>Zielone pole, klawisz 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>Niebieskie pole, klawisz 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>Żółte pole, klawisz 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 nie jest ustawiona</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle: brak ekranu, na którym można pokazać grę (%1)</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>brak pliku %1</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>nie można odczytać %1</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 nie jest plikiem</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 jest pusty</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 jest większy, niż może być dźwięk</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 nie jest plikiem WAV</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 jest dłuższy, niż może trwać dźwięk</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 nie jest dźwiękiem, który gra potrafi odczytać</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle: pliki dźwiękowe w %1: %2; gra toczy się bez dźwięku</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle: pliki dźwiękowe w %1: %2; te dźwięki nie zabrzmią</translation>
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
        <translation>BŁĄD</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>Runda: %1</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>Stan gry</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>Powtarzaj każdą sekwencję dźwięków klawiszami od 1 do 4, jeden klawisz na każde pole</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nowa gra</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Zakończ</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Widok</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Pełny ekran</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>&amp;O programie Quadrelle</translation>
    </message>
</context>
</TS>
