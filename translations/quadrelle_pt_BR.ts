<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>Jogo de memória com quatro painéis coloridos e seus sons</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>Copyright © 2026 Os desenvolvedores do Quadrelle</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Licenciado sob a GNU General Public License, versão 3 ou posterior (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>Sobre o Quadrelle</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>Painel vermelho, tecla 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>Painel verde, tecla 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>Painel azul, tecla 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>Painel amarelo, tecla 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 não está definida</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 é %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle: nenhuma tela onde mostrar o jogo (%1)</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>falta %1</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>não é possível ler %1</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 não é um arquivo</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 está vazio</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 é maior do que um som pode ser</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 não é um arquivo WAV</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 é mais longo do que um som pode durar</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 não é um som que o jogo consiga ler</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle: arquivos de som em %1: %2; o jogo continua sem som</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle: arquivos de som em %1: %2; esses sons não vão tocar</translation>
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
        <translation>ERROU</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>Rodada: %1</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>Estado do jogo</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>Repita cada sequência de sons com as teclas 1 a 4, uma tecla para cada painel</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Novo jogo</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>E&amp;xibir</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Tela cheia</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>&amp;Sobre o Quadrelle</translation>
    </message>
</context>
</TS>
