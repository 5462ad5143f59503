<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Memory game of four coloured panels and their tones</source>
        <translation>Jeu de mémoire à quatre panneaux colorés et leurs sons</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Quadrelle developers</source>
        <translation>Copyright © 2026 Les développeurs de Quadrelle</translation>
    </message>
    <message>
        <source>Licensed under the GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Sous licence GNU General Public License, version 3 ou ultérieure (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>About Quadrelle</source>
        <translation>À propos de Quadrelle</translation>
    </message>
</context>
<context>
    <name>Panels</name>
    <message>
        <source>Red panel, key 1</source>
        <translation>Panneau rouge, touche 1</translation>
    </message>
    <message>
        <source>Green panel, key 2</source>
        <translation>Panneau vert, touche 2</translation>
    </message>
    <message>
        <source>Blue panel, key 3</source>
        <translation>Panneau bleu, touche 3</translation>
    </message>
    <message>
        <source>Yellow panel, key 4</source>
        <translation>Panneau jaune, touche 4</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 n’est pas définie</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 vaut %2</translation>
    </message>
    <message>
        <source>quadrelle: no display to show the game on (%1)</source>
        <translation>quadrelle&#xa0;: aucun écran où afficher le jeu (%1)</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>%1 est absent</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>%1 est illisible</translation>
    </message>
    <message>
        <source>%1 not a file</source>
        <translation>%1 n’est pas un fichier</translation>
    </message>
    <message>
        <source>%1 empty</source>
        <translation>%1 est vide</translation>
    </message>
    <message>
        <source>%1 larger than a cue may be</source>
        <translation>%1 est plus gros qu’un son ne peut l’être</translation>
    </message>
    <message>
        <source>%1 not a WAV file</source>
        <translation>%1 n’est pas un fichier WAV</translation>
    </message>
    <message>
        <source>%1 longer than a cue may be</source>
        <translation>%1 est plus long qu’un son ne peut l’être</translation>
    </message>
    <message>
        <source>%1 not a sound the game can read</source>
        <translation>%1 n’est pas un son que le jeu sait lire</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; the game plays in silence</source>
        <translation>quadrelle&#xa0;: fichiers son dans %1&#xa0;: %2&#x202f;; le jeu se joue sans son</translation>
    </message>
    <message>
        <source>quadrelle: sound files in %1: %2; those cues are silent</source>
        <translation>quadrelle&#xa0;: fichiers son dans %1&#xa0;: %2&#x202f;; ces sons resteront muets</translation>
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
        <translation>FAUX</translation>
    </message>
    <message>
        <source>Round: %1</source>
        <translation>Manche&#xa0;: %1</translation>
    </message>
    <message>
        <source>Game status</source>
        <translation>État de la partie</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Repeat each sequence of tones with the keys 1 to 4, one key for each panel</source>
        <translation>Répétez chaque suite de sons avec les touches 1 à 4, une touche par panneau</translation>
    </message>
</context>
<context>
    <name>quadrelle::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nouvelle partie</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Plein écran</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aid&amp;e</translation>
    </message>
    <message>
        <source>&amp;About Quadrelle</source>
        <translation>À &amp;propos de Quadrelle</translation>
    </message>
</context>
</TS>
