<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>四块彩色面板及其音调的记忆游戏</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>版权所有 © 2026 Quadrelle 开发者</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>依据 GNU 通用公共许可证第 3 版或更高版本（GPL-3.0-or-later）授权</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>关于 Quadrelle</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>红色面板，按键 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>绿色面板，按键 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>蓝色面板，按键 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>黄色面板，按键 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 未设置</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 为 %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle：没有可以显示游戏的屏幕（%1）</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>缺少 %1</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>无法读取 %1</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 不是文件</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 为空</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 超过了声音允许的大小</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 不是 WAV 文件</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 超过了声音允许的时长</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 不是游戏能读取的声音</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle：%1 中的声音文件：%2；游戏将无声进行</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle：%1 中的声音文件：%2；这些声音将不会播放</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between two cues named</comment>
        <translation>，</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>WRONG</source>
        <translation>错了</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>第 %1 轮</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>游戏状态</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>用按键 1 到 4 重复每一串音调，每块面板对应一个按键</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>新游戏(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>查看(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>全屏(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>关于 Quadrelle(&amp;A)</translation>
    </message>
</context>
</TS>
