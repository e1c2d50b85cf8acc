<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CommandLine</name>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Essayez « %1 --help » pour plus d&apos;informations.</translation>
    </message>
    <message>
        <source>missing value after &apos;%1&apos;.</source>
        <translation>valeur manquante après « %1 ».</translation>
    </message>
    <message>
        <source>Puts music onto a portable player that shows up as a drive. The files given are transferred like files dropped on the window of the running Tunewell.</source>
        <translation>Copie de la musique sur un baladeur qui apparaît comme un lecteur de disque. Les fichiers indiqués sont transférés comme des fichiers déposés sur la fenêtre de Tunewell en cours d&apos;exécution.</translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform NAME, -style NAME, -reverse, ...) are passed to the toolkit, unless they name an existing file.</source>
        <translation>Les options propres à Qt (-platform NOM, -style NOM, -reverse, ...) sont transmises à Qt, sauf si elles désignent un fichier existant.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Affiche cette aide et quitte.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Affiche la version et quitte.</translation>
    </message>
    <message>
        <source>Asks the running Tunewell to remove the player safely. Exits 0 once the player can be unplugged, 1 with the reason otherwise.</source>
        <translation>Demande à Tunewell en cours d&apos;exécution de retirer le baladeur en toute sécurité. Renvoie 0 dès que le baladeur peut être débranché, sinon 1 avec la raison.</translation>
    </message>
    <message>
        <source>files</source>
        <translation>fichiers</translation>
    </message>
    <message>
        <source>Music files to put on the player. Use -- before a file whose name starts with -.</source>
        <translation>Fichiers de musique à mettre sur le baladeur. Mettez -- devant un fichier dont le nom commence par -.</translation>
    </message>
    <message>
        <source>[--] [files...]</source>
        <translation>[--] [fichiers...]</translation>
    </message>
    <message>
        <source>&apos;--eject&apos; takes no files.</source>
        <translation>« --eject » ne prend aucun fichier.</translation>
    </message>
    <message>
        <source>Tunewell runs on more than one display (%1): set DISPLAY to the one whose player is to be removed.</source>
        <translation>Tunewell tourne sur plusieurs écrans (%1) : réglez DISPLAY sur celui dont le baladeur doit être retiré.</translation>
    </message>
    <message>
        <source>Tunewell is not running: there is no player to remove.</source>
        <translation>Tunewell n&apos;est pas lancé : il n&apos;y a aucun baladeur à retirer.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended before the player was removed.</source>
        <translation>Tunewell : l&apos;instance en cours s&apos;est terminée avant que le baladeur soit retiré.</translation>
    </message>
</context>
<context>
    <name>TDriveLink</name>
    <message>
        <source>Drive %1</source>
        <translation>Lecteur %1</translation>
    </message>
    <message>
        <source>Not present</source>
        <translation>Absent</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Files on the player</source>
        <translation>Fichiers sur le baladeur</translation>
    </message>
    <message>
        <source>Files being transferred</source>
        <translation>Fichiers en cours de transfert</translation>
    </message>
</context>
<context>
    <name>TVornicForm</name>
    <message>
        <source>List again</source>
        <translation>Actualiser la liste</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Tunewell</source>
        <translation>Tunewell</translation>
    </message>
    <message>
        <source>Picture of the player</source>
        <translation>Image du baladeur</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Lowest quality: small, fast</source>
        <translation>Qualité minimale : petit, rapide</translation>
    </message>
    <message>
        <source>Highest quality: best</source>
        <translation>Qualité maximale : la meilleure</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Debug console</source>
        <translation>Console de débogage</translation>
    </message>
    <message>
        <source>Command echo</source>
        <translation>Écho des commandes</translation>
    </message>
    <message>
        <source>File commands</source>
        <translation>Commandes de fichier</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>encore environ %1 min %2 s</translation>
    </message>
    <message numerus="yes">
        <source>about %n min left</source>
        <translation>
            <numerusform>encore environ %n min</numerusform>
            <numerusform>encore environ %n min</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>encore environ %1 h %2 min</translation>
    </message>
    <message>
        <source>File %1 of %2, %3</source>
        <extracomment>The run&apos;s progress, followed by the time left (&quot;about 1 min 20 s left&quot;).</extracomment>
        <translation>Fichier %1 sur %2, %3</translation>
    </message>
    <message numerus="yes">
        <source>about %n s left</source>
        <translation>
            <numerusform>encore environ %n s</numerusform>
            <numerusform>encore environ %n s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n h left</source>
        <translation>
            <numerusform>encore environ %n h</numerusform>
            <numerusform>encore environ %n h</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UiText</name>
    <message>
        <source>Ogg Vorbis encoder is not found. Please install GStreamer&apos;s Vorbis and Ogg plugins (package gstreamer1.0-plugins-base).</source>
        <translation>Encodeur Ogg Vorbis introuvable. Veuillez installer les greffons Vorbis et Ogg de GStreamer (paquet gstreamer1.0-plugins-base).</translation>
    </message>
    <message>
        <source>List of files that are currently in the device</source>
        <translation>Liste des fichiers actuellement sur l&apos;appareil</translation>
    </message>
    <message>
        <source>Drag new music files here. They will be automatically converted to .ogg format.</source>
        <translation>Déposez ici votre musique : elle sera convertie au format .ogg.</translation>
    </message>
    <message>
        <source>free.</source>
        <translation>libre.</translation>
    </message>
    <message>
        <source>Files currently in player memory</source>
        <translation>Fichiers dans la mémoire du baladeur</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Playable file</source>
        <translation>Fichier lisible</translation>
    </message>
    <message>
        <source>Conversion needed</source>
        <translation>Conversion nécessaire</translation>
    </message>
    <message>
        <source>Non-music file</source>
        <translation>Fichier non musical</translation>
    </message>
    <message>
        <source>Adding </source>
        <translation>Ajout de </translation>
    </message>
    <message>
        <source>Copying music file to device and converting to Ogg Vorbis...</source>
        <translation>Copie de la musique sur l&apos;appareil et conversion en Ogg Vorbis...</translation>
    </message>
    <message>
        <source>Please attach the player to USB.</source>
        <translation>Veuillez brancher le baladeur en USB.</translation>
    </message>
    <message>
        <source>If the player is already attached, detach it first.</source>
        <translation>Si le baladeur est déjà branché, débranchez-le d&apos;abord.</translation>
    </message>
</context>
</TS>
