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
    <message>
        <source>&apos;%1&apos;: no such file or folder.</source>
        <translation>&apos;%1&apos;: Datei oder Ordner nicht gefunden.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file on this computer: only local files and folders can be put on the player.</source>
        <translation>&apos;%1&apos; ist keine Datei auf diesem Computer: Nur lokale Dateien und Ordner können auf den Player übertragen werden.</translation>
    </message>
</context>
<context>
    <name>DeviceListing</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>The player refused the change</source>
        <translation>Der Player hat die Änderung abgelehnt</translation>
    </message>
    <message>
        <source>Could not delete %1.</source>
        <translation>%1 konnte nicht gelöscht werden.</translation>
    </message>
    <message numerus="yes">
        <source>Could not delete %n file(s).</source>
        <translation>
            <numerusform>%n Datei konnte nicht gelöscht werden.</numerusform>
            <numerusform>%n Dateien konnten nicht gelöscht werden.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GstGraph</name>
    <message>
        <source>No audio output device was found: nothing can be heard.</source>
        <translation>Kein Audioausgabegerät gefunden: Es ist nichts zu hören.</translation>
    </message>
</context>
<context>
    <name>MediaJob</name>
    <message>
        <source>%1: There is no decoder installed for this kind of file in your system.</source>
        <translation>%1: Für diese Art von Datei ist auf Ihrem System kein Decoder installiert.</translation>
    </message>
    <message>
        <source>%1K done...</source>
        <translation>%1 KB fertig...</translation>
    </message>
    <message>
        <source>Playing file %1...</source>
        <translation>Datei %1 wird abgespielt...</translation>
    </message>
    <message>
        <source>Press [OK] to stop.</source>
        <translation>Zum Beenden [OK] drücken.</translation>
    </message>
</context>
<context>
    <name>MediaRun</name>
    <message>
        <source>%1K</source>
        <translation>%1K</translation>
    </message>
</context>
<context>
    <name>MessageListBox</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>Playlists</name>
    <message>
        <source>The playlist %1 could not be read.</source>
        <translation>Die Wiedergabeliste %1 konnte nicht gelesen werden.</translation>
    </message>
    <message numerus="yes">
        <source>Not found: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Nicht gefunden: %n in %1 genannte Datei.</numerusform>
            <numerusform>Nicht gefunden: %n in %1 genannte Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not music: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Ausgelassen, keine Musik: %n in %1 genannte Datei.</numerusform>
            <numerusform>Ausgelassen, keine Musik: %n in %1 genannte Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not files: %n web address line(s) in %1.</source>
        <translation>
            <numerusform>Ausgelassen, keine Dateien: %n Zeile mit Webadresse in %1.</numerusform>
            <numerusform>Ausgelassen, keine Dateien: %n Zeilen mit Webadressen in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, unreadable: %n line(s) of %1.</source>
        <translation>
            <numerusform>Ausgelassen, unlesbar: %n Zeile von %1.</numerusform>
            <numerusform>Ausgelassen, unlesbar: %n Zeilen von %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, beyond the first %2: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Ausgelassen, nach den ersten %2: %n in %1 genannte Datei.</numerusform>
            <numerusform>Ausgelassen, nach den ersten %2: %n in %1 genannte Dateien.</numerusform>
        </translation>
    </message>
    <message>
        <source>The playlist %1 could not be written to the player: %2</source>
        <translation>Die Wiedergabeliste %1 konnte nicht auf den Player geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>QueueRows</name>
    <message>
        <source>Queue</source>
        <translation>Warteschlange</translation>
    </message>
    <message>
        <source>Queued...</source>
        <translation>Wartet...</translation>
    </message>
    <message>
        <source>Transcoding...</source>
        <translation>Umwandlung...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Waiting: the file is still being written</source>
        <translation>Warten: Die Datei wird noch geschrieben</translation>
    </message>
</context>
<context>
    <name>RemovalText</name>
    <message>
        <source>Safely remove</source>
        <translation>Sicher entfernen</translation>
    </message>
    <message>
        <source>The player will be removed when the transfer ends.</source>
        <translation>Der Player wird entfernt, sobald die Übertragung endet.</translation>
    </message>
    <message>
        <source>Waiting for the transfer...</source>
        <translation>Warten auf die Übertragung...</translation>
    </message>
    <message>
        <source>Removing the player...</source>
        <translation>Player wird entfernt...</translation>
    </message>
    <message>
        <source>Writing its data and unmounting it.</source>
        <translation>Daten werden geschrieben, Laufwerk wird ausgehängt.</translation>
    </message>
    <message>
        <source>The player can be unplugged now.</source>
        <translation>Der Player kann jetzt abgezogen werden.</translation>
    </message>
    <message>
        <source>It was removed safely.</source>
        <translation>Er wurde sicher entfernt.</translation>
    </message>
    <message>
        <source>All data is written to the player.</source>
        <translation>Alle Daten sind auf den Player geschrieben.</translation>
    </message>
    <message>
        <source>It is a folder, not a drive: there is nothing to remove.</source>
        <translation>Es ist ein Ordner, kein Laufwerk: Es gibt nichts zu entfernen.</translation>
    </message>
    <message>
        <source>The system does not let Tunewell remove this drive.</source>
        <translation>Das System lässt Tunewell dieses Laufwerk nicht entfernen.</translation>
    </message>
    <message>
        <source>The player was not removed:</source>
        <translation>Der Player wurde nicht entfernt:</translation>
    </message>
    <message>
        <source>another program is using the player</source>
        <translation>ein anderes Programm verwendet den Player</translation>
    </message>
    <message>
        <source>you are not allowed to remove it</source>
        <translation>Sie dürfen ihn nicht entfernen</translation>
    </message>
    <message>
        <source>the disk service udisks2 is not running (the data is written)</source>
        <translation>der Laufwerksdienst udisks2 läuft nicht (die Daten sind geschrieben)</translation>
    </message>
    <message>
        <source>the system could not remove it (the data is written)</source>
        <translation>das System konnte ihn nicht entfernen (die Daten sind geschrieben)</translation>
    </message>
    <message>
        <source>its data could not be written</source>
        <translation>seine Daten konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <source>no player is attached</source>
        <translation>es ist kein Player angeschlossen</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 ist nicht lesbar</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>%1 is open to other users</source>
        <translation>%1 ist für andere Benutzer offen</translation>
    </message>
    <message>
        <source>%1 can be changed by other users</source>
        <translation>%1 kann von anderen Benutzern geändert werden</translation>
    </message>
    <message>
        <source>%1 is not an absolute folder</source>
        <translation>%1 ist kein absoluter Ordnerpfad</translation>
    </message>
    <message>
        <source>no home folder</source>
        <translation>kein persönlicher Ordner</translation>
    </message>
    <message>
        <source>Tunewell: no private folder for the single-instance lock (%1); running without it.</source>
        <translation>Tunewell: Kein privater Ordner für die Einzelinstanz-Sperre (%1); es geht ohne sie weiter.</translation>
    </message>
    <message>
        <source>Tunewell: cannot listen on %1 yet; trying again.</source>
        <translation>Tunewell: Kann noch nicht auf %1 lauschen; neuer Versuch.</translation>
    </message>
    <message>
        <source>Tunewell: cannot use the lock %1; running without it.</source>
        <translation>Tunewell: Die Sperre %1 ist nicht nutzbar; es geht ohne sie weiter.</translation>
    </message>
    <message>
        <source>Tunewell is busy; waiting for it to take the files...</source>
        <translation>Tunewell ist beschäftigt; warte auf die Übernahme der Dateien...</translation>
    </message>
    <message>
        <source>the running Tunewell does not take removal requests</source>
        <translation>das laufende Tunewell nimmt keine Anfragen zum Entfernen an</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended without taking the files.</source>
        <translation>Tunewell: Die laufende Instanz wurde beendet, ohne die Dateien zu übernehmen.</translation>
    </message>
    <message>
        <source>Tunewell: no player is attached; the files were not taken.</source>
        <translation>Tunewell: Kein Player angeschlossen; die Dateien wurden nicht übernommen.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance refused the files: a path it can never take.</source>
        <translation>Tunewell: Die laufende Instanz hat die Dateien abgelehnt: ein Pfad, den sie nie annehmen kann.</translation>
    </message>
</context>
<context>
    <name>StatusPanel</name>
    <message>
        <source>%1 MB %2</source>
        <translation>%1 MB %2</translation>
    </message>
    <message>
        <source>%1 KB %2</source>
        <translation>%1 KB %2</translation>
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
    <message>
        <source>Files currently in the player memory</source>
        <translation>Dateien im Speicher des Players</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TStatusText</name>
    <message>
        <source>%1: %2 KB %3</source>
        <translation>%1: %2 KB %3</translation>
    </message>
    <message>
        <source>%1: %2 MB %3</source>
        <translation>%1: %2 MB %3</translation>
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
    <message>
        <source>Tunewell - Looking for player...</source>
        <translation>Tunewell - Suche nach dem Player...</translation>
    </message>
    <message>
        <source>Tunewell - Looking for player</source>
        <translation>Tunewell - Suche nach dem Player</translation>
    </message>
    <message>
        <source>Debug Console</source>
        <translation>Debug-Konsole</translation>
    </message>
    <message>
        <source>Tunewell - Drag and Drop Music to your Device!</source>
        <translation>Tunewell - Musik per Drag &amp; Drop aufs Gerät!</translation>
    </message>
    <message>
        <source>Click to select drive manually:</source>
        <translation>Laufwerk von Hand wählen:</translation>
    </message>
    <message>
        <source>Small, Fast</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Show Debugging Info</source>
        <translation>Debug-Infos zeigen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Convert (keep originals)</source>
        <translation>Umwandeln (Originale behalten)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Quality %1, about %2 kbit/s</source>
        <translation>Qualität %1, etwa %2 kbit/s</translation>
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
    <name>TransferFailure</name>
    <message>
        <source>Player is full</source>
        <translation>Player ist voll</translation>
    </message>
    <message>
        <source>Player is read-only</source>
        <translation>Player ist schreibgeschützt</translation>
    </message>
    <message>
        <source>The player&apos;s main folder is full</source>
        <translation>Der Hauptordner des Players ist voll</translation>
    </message>
    <message>
        <source>Player was removed</source>
        <translation>Player wurde entfernt</translation>
    </message>
    <message>
        <source>Already on the player</source>
        <translation>Schon auf dem Player</translation>
    </message>
    <message>
        <source>Not an audio file</source>
        <translation>Keine Audiodatei</translation>
    </message>
    <message>
        <source>Damaged or unreadable file</source>
        <translation>Datei defekt</translation>
    </message>
    <message>
        <source>Could not be read</source>
        <translation>Nicht lesbar</translation>
    </message>
    <message>
        <source>Name not allowed on the player</source>
        <translation>Name auf dem Player nicht erlaubt</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>The file changed while it was copied</source>
        <translation>Die Datei hat sich beim Kopieren geändert</translation>
    </message>
    <message>
        <source>The file changed while it was converted</source>
        <translation>Die Datei hat sich beim Umwandeln geändert</translation>
    </message>
    <message>
        <source>The player&apos;s folder was moved meanwhile</source>
        <translation>Der Ordner des Players wurde inzwischen verschoben</translation>
    </message>
    <message>
        <source>Could not be converted</source>
        <translation>Nicht umwandelbar</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine normale Datei</translation>
    </message>
    <message>
        <source>Not copied: its song did not reach the player</source>
        <translation>Nicht kopiert: sein Lied hat den Player nicht erreicht</translation>
    </message>
    <message>
        <source>The file is still being written</source>
        <translation>Die Datei wird noch geschrieben</translation>
    </message>
</context>
<context>
    <name>TransferRun</name>
    <message>
        <source>%1K</source>
        <translation>%1K</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) on the player</source>
        <translation>
            <numerusform>%n Datei auf dem Player</numerusform>
            <numerusform>%n Dateien auf dem Player</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) already there</source>
        <translation>
            <numerusform>%n Datei schon vorhanden</numerusform>
            <numerusform>%n Dateien schon vorhanden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n already there</source>
        <translation>
            <numerusform>%n schon vorhanden</numerusform>
            <numerusform>%n schon vorhanden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) failed</source>
        <translation>
            <numerusform>%n Datei fehlgeschlagen</numerusform>
            <numerusform>%n Dateien fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) stopped</source>
        <translation>
            <numerusform>%n Datei gestoppt</numerusform>
            <numerusform>%n Dateien gestoppt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n gestoppt</numerusform>
            <numerusform>%n gestoppt</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was transferred</source>
        <translation>Nichts wurde übertragen</translation>
    </message>
    <message numerus="yes">
        <source>No player is attached: %n file(s) not taken.</source>
        <translation>
            <numerusform>Kein Player angeschlossen: %n Datei nicht übernommen.</numerusform>
            <numerusform>Kein Player angeschlossen: %n Dateien nicht übernommen.</numerusform>
        </translation>
    </message>
    <message>
        <source>There is no music in the folder %1.</source>
        <translation>Im Ordner %1 ist keine Musik.</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>schreibt</translation>
    </message>
    <message>
        <source>copying</source>
        <translation>kopiert</translation>
    </message>
    <message>
        <source>copying %1</source>
        <translation>kopiert %1</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files did not reach the player:</source>
        <translation>
            <numerusform>%n Datei hat den Player nicht erreicht:</numerusform>
            <numerusform>%n Dateien haben den Player nicht erreicht:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the folders were not music and were skipped.</source>
        <translation>
            <numerusform>%n Datei in den Ordnern war keine Musik und wurde übersprungen.</numerusform>
            <numerusform>%n Dateien in den Ordnern waren keine Musik und wurden übersprungen.</numerusform>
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
        <translation>Dateien auf dem Gerät</translation>
    </message>
    <message>
        <source>Drag new music files here. They will be automatically converted to .ogg format.</source>
        <translation>Musik hierher ziehen; sie wird in .ogg umgewandelt.</translation>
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
