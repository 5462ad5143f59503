<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>Juego de memoria con cuatro paneles de colores y sus tonos</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>Copyright © 2026 Los desarrolladores de Quadrelle</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Con licencia GNU General Public License, versión 3 o posterior (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>Acerca de Quadrelle</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>Panel rojo, tecla 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>Panel verde, tecla 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>Panel azul, tecla 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>Panel amarillo, tecla 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 no está definida</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 es %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle: no hay ninguna pantalla donde mostrar el juego (%1)</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>falta %1</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>%1 no se puede leer</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 no es un archivo</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 está vacío</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 es más grande de lo que puede ser un sonido</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 no es un archivo WAV</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 es más largo de lo que puede durar un sonido</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 no es un sonido que el juego pueda leer</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle: archivos de sonido en %1: %2; el juego sigue sin sonido</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle: archivos de sonido en %1: %2; esos sonidos no se oirán</translation>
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
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>Ronda: %1</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>Estado de la partida</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>Repite cada secuencia de tonos con las teclas 1 a 4, una tecla para cada panel</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nueva partida</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Pantalla completa</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>&amp;Acerca de Quadrelle</translation>
    </message>
</context>
</TS>
