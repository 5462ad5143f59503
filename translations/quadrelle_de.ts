<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>Gedächtnisspiel mit vier farbigen Feldern und ihren Tönen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>Copyright © 2026 Die Quadrelle-Entwickler</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Lizenziert unter der GNU General Public License, Version 3 oder später (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>Über Quadrelle</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>Rotes Feld, Taste 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>Grünes Feld, Taste 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>Blaues Feld, Taste 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>Gelbes Feld, Taste 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 ist nicht gesetzt</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 ist %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle: kein Bildschirm, auf dem das Spiel gezeigt werden kann (%1)</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>%1 ist nicht lesbar</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 ist keine Datei</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 ist leer</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 ist größer, als ein Ton sein darf</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 ist keine WAV-Datei</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 ist länger, als ein Ton sein darf</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 ist kein Ton, den das Spiel lesen kann</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle: Tondateien in %1: %2; das Spiel läuft ohne Ton</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle: Tondateien in %1: %2; diese Töne bleiben stumm</translation>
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
        <translation>FALSCH</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>Runde: %1</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>Spielstatus</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>Wiederhole jede Tonfolge mit den Tasten 1 bis 4, eine Taste für jedes Feld</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Neues Spiel</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>Ü&amp;ber Quadrelle</translation>
    </message>
</context>
</TS>
