<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>四つの色のパネルとその音で遊ぶ記憶ゲーム</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>Copyright © 2026 Quadrelle 開発者</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>GNU General Public License バージョン 3 以降（GPL-3.0-or-later）の下で使用許諾されています</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>Quadrelle について</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>赤いパネル、キー 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>緑のパネル、キー 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>青いパネル、キー 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>黄色いパネル、キー 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 は設定されていません</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 は %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle: ゲームを表示する画面がありません（%1）</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>%1 がありません</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>%1 を読み込めません</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 はファイルではありません</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 は空です</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 は音として大きすぎます</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 は WAV ファイルではありません</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 は音として長すぎます</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 はゲームが読める音ではありません</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle: %1 のサウンドファイル：%2。ゲームは音なしで進みます</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle: %1 のサウンドファイル：%2。これらの音は鳴りません</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between two cues named</comment>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>WRONG</source>
        <translation>まちがい</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>ラウンド：%1</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>ゲームの状況</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>音の並びをキー 1 から 4 で繰り返します。パネルごとにキーが一つあります</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>新しいゲーム(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>終了(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>全画面表示(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>Quadrelle について(&amp;A)</translation>
    </message>
</context>
</TS>
