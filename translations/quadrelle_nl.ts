<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>Geheugenspel met vier gekleurde vlakken en hun tonen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versie %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>Copyright © 2026 De ontwikkelaars van Quadrelle</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Uitgegeven onder de GNU General Public License, versie 3 of later (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>Over Quadrelle</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>Rood vlak, toets 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>Groen vlak, toets 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>Blauw vlak, toets 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>Geel vlak, toets 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 is niet ingesteld</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 is %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle: geen beeldscherm om het spel op te tonen (%1)</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>%1 ontbreekt</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>%1 is onleesbaar</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 is geen bestand</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 is leeg</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 is groter dan een geluid mag zijn</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 is geen WAV-bestand</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 is langer dan een geluid mag duren</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 is geen geluid dat het spel kan lezen</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle: geluidsbestanden in %1: %2; het spel speelt zonder geluid</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle: geluidsbestanden in %1: %2; die geluiden blijven stil</translation>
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
        <translation>FOUT</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>Ronde: %1</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>Spelstatus</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>Herhaal elke reeks tonen met de toetsen 1 tot en met 4, één toets per vlak</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nieuw spel</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Afsluiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Beel&amp;d</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Volledig scherm</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>&amp;Over Quadrelle</translation>
    </message>
</context>
</TS>
