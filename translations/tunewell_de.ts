<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Weitere Informationen mit „%1 --help“.</translation>
    </message>
    <message>
        <source>missing value after &apos;%1&apos;.</source>
        <translation>fehlender Wert nach „%1“.</translation>
    </message>
    <message>
        <source>Puts music onto a portable player that shows up as a drive. The files given are transferred like files dropped on the window of the running Tunewell.</source>
        <translation>Überträgt Musik auf einen tragbaren Player, der als Laufwerk erscheint. Die angegebenen Dateien werden übertragen wie Dateien, die auf das Fenster des laufenden Tunewell gezogen werden.</translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform NAME, -style NAME, -reverse, ...) are passed to the toolkit, unless they name an existing file.</source>
        <translation>Die Qt-eigenen Optionen (-platform NAME, -style NAME, -reverse, ...) werden an Qt weitergegeben, sofern sie keine vorhandene Datei bezeichnen.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Zeigt diese Hilfe an und beendet das Programm.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Zeigt die Version an und beendet das Programm.</translation>
    </message>
    <message>
        <source>Asks the running Tunewell to remove the player safely. Exits 0 once the player can be unplugged, 1 with the reason otherwise.</source>
        <translation>Bittet das laufende Tunewell, den Player sicher zu entfernen. Gibt 0 zurück, sobald der Player abgezogen werden kann, sonst 1 mit dem Grund.</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Music files to put on the player. Use -- before a file whose name starts with -.</source>
        <translation>Musikdateien, die auf den Player sollen. Vor einer Datei, deren Name mit - beginnt, -- angeben.</translation>
    </message>
    <message>
        <source>[--] [files...]</source>
        <translation>[--] [Dateien...]</translation>
    </message>
    <message>
        <source>&apos;--eject&apos; takes no files.</source>
        <translation>„--eject“ nimmt keine Dateien an.</translation>
    </message>
    <message>
        <source>Tunewell runs on more than one display (%1): set DISPLAY to the one whose player is to be removed.</source>
        <translation>Tunewell läuft auf mehr als einem Bildschirm (%1): Setzen Sie DISPLAY auf den, dessen Player entfernt werden soll.</translation>
    </message>
    <message>
        <source>Tunewell is not running: there is no player to remove.</source>
        <translation>Tunewell läuft nicht: Es gibt keinen Player zu entfernen.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended before the player was removed.</source>
        <translation>Tunewell: Die laufende Instanz wurde beendet, bevor der Player entfernt war.</translation>
    </message>
</context>
<context>
    <name>TDriveLink</name>
    <message>
        <source>Drive %1</source>
        <translation>Laufwerk %1</translation>
    </message>
    <message>
        <source>Not present</source>
        <translation>Nicht vorhanden</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Files on the player</source>
        <translation>Dateien auf dem Player</translation>
    </message>
    <message>
        <source>Files being transferred</source>
        <translation>Dateien in Übertragung</translation>
    </message>
</context>
<context>
    <name>TVornicForm</name>
    <message>
        <source>List again</source>
        <translation>Liste aktualisieren</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Tunewell</source>
        <translation>Tunewell</translation>
    </message>
    <message>
        <source>Picture of the player</source>
        <translation>Bild des Players</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Lowest quality: small, fast</source>
        <translation>Niedrigste Qualität: klein, schnell</translation>
    </message>
    <message>
        <source>Highest quality: best</source>
        <translation>Höchste Qualität: am besten</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Debug console</source>
        <translation>Debug-Konsole</translation>
    </message>
    <message>
        <source>Command echo</source>
        <translation>Befehlsecho</translation>
    </message>
    <message>
        <source>File commands</source>
        <translation>Dateibefehle</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>noch etwa %1 min %2 s</translation>
    </message>
    <message numerus="yes">
        <source>about %n min left</source>
        <translation>
            <numerusform>noch etwa %n min</numerusform>
            <numerusform>noch etwa %n min</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>noch etwa %1 h %2 min</translation>
    </message>
    <message>
        <source>File %1 of %2, %3</source>
        <extracomment>The run&apos;s progress, followed by the time left (&quot;about 1 min 20 s left&quot;).</extracomment>
        <translation>Datei %1 von %2, %3</translation>
    </message>
    <message numerus="yes">
        <source>about %n s left</source>
        <translation>
            <numerusform>noch etwa %n s</numerusform>
            <numerusform>noch etwa %n s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n h left</source>
        <translation>
            <numerusform>noch etwa %n h</numerusform>
            <numerusform>noch etwa %n h</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UiText</name>
    <message>
        <source>Ogg Vorbis encoder is not found. Please install GStreamer&apos;s Vorbis and Ogg plugins (package gstreamer1.0-plugins-base).</source>
        <translation>Ogg-Vorbis-Encoder nicht gefunden. Bitte installieren Sie die Vorbis- und Ogg-Plugins von GStreamer (Paket gstreamer1.0-plugins-base).</translation>
    </message>
    <message>
        <source>List of files that are currently in the device</source>
        <translation>Liste der Dateien, die derzeit auf dem Gerät sind</translation>
    </message>
    <message>
        <source>Drag new music files here. They will be automatically converted to .ogg format.</source>
        <translation>Ziehen Sie Musik hierher. Sie wird automatisch in .ogg umgewandelt.</translation>
    </message>
    <message>
        <source>free.</source>
        <translation>frei.</translation>
    </message>
    <message>
        <source>Files currently in player memory</source>
        <translation>Dateien im Speicher des Players</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Playable file</source>
        <translation>Abspielbare Datei</translation>
    </message>
    <message>
        <source>Conversion needed</source>
        <translation>Umwandlung nötig</translation>
    </message>
    <message>
        <source>Non-music file</source>
        <translation>Keine Musikdatei</translation>
    </message>
    <message>
        <source>Adding </source>
        <translation>Hinzufügen: </translation>
    </message>
    <message>
        <source>Copying music file to device and converting to Ogg Vorbis...</source>
        <translation>Musikdatei wird auf das Gerät kopiert und in Ogg Vorbis umgewandelt...</translation>
    </message>
    <message>
        <source>Please attach the player to USB.</source>
        <translation>Bitte schließen Sie den Player über USB an.</translation>
    </message>
    <message>
        <source>If the player is already attached, detach it first.</source>
        <translation>Ist der Player bereits angeschlossen, trennen Sie ihn zuerst.</translation>
    </message>
</context>
</TS>
