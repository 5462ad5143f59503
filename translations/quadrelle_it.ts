<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>Gioco di memoria con quattro pannelli colorati e i loro suoni</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versione %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>Copyright © 2026 Gli sviluppatori di Quadrelle</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Distribuito con licenza GNU General Public License, versione 3 o successiva (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>Informazioni su Quadrelle</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>Pannello rosso, tasto 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>Pannello verde, tasto 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>Pannello blu, tasto 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>Pannello giallo, tasto 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 non è impostata</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 è %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle: nessuno schermo su cui mostrare il gioco (%1)</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>manca %1</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>%1 non è leggibile</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 non è un file</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 è vuoto</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 è più grande di quanto possa essere un suono</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 non è un file WAV</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 è più lungo di quanto possa durare un suono</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 non è un suono che il gioco sappia leggere</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle: file audio in %1: %2; il gioco prosegue senza audio</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle: file audio in %1: %2; quei suoni restano muti</translation>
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
        <translation>SBAGLIATO</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>Turno: %1</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>Stato della partita</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>Ripeti ogni sequenza di suoni con i tasti da 1 a 4, un tasto per ogni pannello</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nuova partita</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizza</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Schermo intero</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>&amp;Informazioni su Quadrelle</translation>
    </message>
</context>
</TS>
