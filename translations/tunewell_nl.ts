<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>CommandLine</name>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Typ &apos;%1 --help&apos; voor meer informatie.</translation>
    </message>
    <message>
        <source>missing value after &apos;%1&apos;.</source>
        <translation>ontbrekende waarde na &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Puts music onto a portable player that shows up as a drive. The files given are transferred like files dropped on the window of the running Tunewell.</source>
        <translation>Zet muziek op een draagbare speler die als station verschijnt. De opgegeven bestanden worden overgezet alsof ze op het venster van de draaiende Tunewell zijn gesleept.</translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform NAME, -style NAME, -reverse, ...) are passed to the toolkit, unless they name an existing file.</source>
        <translation>De eigen opties van Qt (-platform NAAM, -style NAAM, -reverse, ...) worden aan Qt doorgegeven, tenzij ze een bestaand bestand aanduiden.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Toont deze hulp en stopt.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Toont de versie en stopt.</translation>
    </message>
    <message>
        <source>Asks the running Tunewell to remove the player safely. Exits 0 once the player can be unplugged, 1 with the reason otherwise.</source>
        <translation>Vraagt de draaiende Tunewell de speler veilig te verwijderen. Geeft 0 terug zodra de speler losgekoppeld kan worden, anders 1 met de reden.</translation>
    </message>
    <message>
        <source>files</source>
        <translation>bestanden</translation>
    </message>
    <message>
        <source>Music files to put on the player. Use -- before a file whose name starts with -.</source>
        <translation>Muziekbestanden om op de speler te zetten. Zet -- vóór een bestand waarvan de naam met - begint.</translation>
    </message>
    <message>
        <source>[--] [files...]</source>
        <translation>[--] [bestanden...]</translation>
    </message>
    <message>
        <source>&apos;--eject&apos; takes no files.</source>
        <translation>&apos;--eject&apos; neemt geen bestanden aan.</translation>
    </message>
    <message>
        <source>Tunewell runs on more than one display (%1): set DISPLAY to the one whose player is to be removed.</source>
        <translation>Tunewell draait op meer dan één beeldscherm (%1): zet DISPLAY op het scherm waarvan de speler verwijderd moet worden.</translation>
    </message>
    <message>
        <source>Tunewell is not running: there is no player to remove.</source>
        <translation>Tunewell draait niet: er is geen speler om te verwijderen.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended before the player was removed.</source>
        <translation>Tunewell: de draaiende instantie is gestopt voordat de speler verwijderd was.</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: no such file or folder.</source>
        <translation>&apos;%1&apos;: bestand of map bestaat niet.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file on this computer: only local files and folders can be put on the player.</source>
        <translation>&apos;%1&apos; is geen bestand op deze computer: alleen lokale bestanden en mappen kunnen op de speler worden gezet.</translation>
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
        <translation>De speler weigerde de wijziging</translation>
    </message>
    <message>
        <source>Could not delete %1.</source>
        <translation>Kon %1 niet verwijderen.</translation>
    </message>
    <message numerus="yes">
        <source>Could not delete %n file(s).</source>
        <translation>
            <numerusform>Kon %n bestand niet verwijderen.</numerusform>
            <numerusform>Kon %n bestanden niet verwijderen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GstGraph</name>
    <message>
        <source>No audio output device was found: nothing can be heard.</source>
        <translation>Geen audio-uitvoerapparaat gevonden: er is niets te horen.</translation>
    </message>
</context>
<context>
    <name>MediaJob</name>
    <message>
        <source>%1: There is no decoder installed for this kind of file in your system.</source>
        <translation>%1: er is op uw systeem geen decoder voor dit soort bestand geïnstalleerd.</translation>
    </message>
    <message>
        <source>%1K done...</source>
        <translation>%1 KB klaar...</translation>
    </message>
    <message>
        <source>Playing file %1...</source>
        <translation>Bestand %1 wordt afgespeeld...</translation>
    </message>
    <message>
        <source>Press [OK] to stop.</source>
        <translation>Druk op [OK] om te stoppen.</translation>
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
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles selecteren</translation>
    </message>
</context>
<context>
    <name>Playlists</name>
    <message>
        <source>The playlist %1 could not be read.</source>
        <translation>De afspeellijst %1 kon niet worden gelezen.</translation>
    </message>
    <message numerus="yes">
        <source>Not found: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Niet gevonden: %n bestand genoemd in %1.</numerusform>
            <numerusform>Niet gevonden: %n bestanden genoemd in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not music: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Overgeslagen, geen muziek: %n bestand genoemd in %1.</numerusform>
            <numerusform>Overgeslagen, geen muziek: %n bestanden genoemd in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not files: %n web address line(s) in %1.</source>
        <translation>
            <numerusform>Overgeslagen, geen bestanden: %n regel met een webadres in %1.</numerusform>
            <numerusform>Overgeslagen, geen bestanden: %n regels met webadressen in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, unreadable: %n line(s) of %1.</source>
        <translation>
            <numerusform>Overgeslagen, onleesbaar: %n regel van %1.</numerusform>
            <numerusform>Overgeslagen, onleesbaar: %n regels van %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, beyond the first %2: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Overgeslagen, na de eerste %2: %n bestand genoemd in %1.</numerusform>
            <numerusform>Overgeslagen, na de eerste %2: %n bestanden genoemd in %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>The playlist %1 could not be written to the player: %2</source>
        <translation>De afspeellijst %1 kon niet naar de speler worden geschreven: %2</translation>
    </message>
</context>
<context>
    <name>QueueRows</name>
    <message>
        <source>Queue</source>
        <translation>Wachtrij</translation>
    </message>
    <message>
        <source>Queued...</source>
        <translation>In de wachtrij...</translation>
    </message>
    <message>
        <source>Transcoding...</source>
        <translation>Omzetten...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Overgeslagen</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestopt</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Mislukt</translation>
    </message>
    <message>
        <source>Waiting: the file is still being written</source>
        <translation>Wachten: het bestand wordt nog geschreven</translation>
    </message>
</context>
<context>
    <name>RemovalText</name>
    <message>
        <source>Safely remove</source>
        <translation>Veilig verwijderen</translation>
    </message>
    <message>
        <source>The player will be removed when the transfer ends.</source>
        <translation>De speler wordt verwijderd zodra de overdracht klaar is.</translation>
    </message>
    <message>
        <source>Waiting for the transfer...</source>
        <translation>Wachten op de overdracht...</translation>
    </message>
    <message>
        <source>Removing the player...</source>
        <translation>Speler wordt verwijderd...</translation>
    </message>
    <message>
        <source>Writing its data and unmounting it.</source>
        <translation>Gegevens schrijven en ontkoppelen.</translation>
    </message>
    <message>
        <source>The player can be unplugged now.</source>
        <translation>De speler kan nu worden losgekoppeld.</translation>
    </message>
    <message>
        <source>It was removed safely.</source>
        <translation>Hij is veilig verwijderd.</translation>
    </message>
    <message>
        <source>All data is written to the player.</source>
        <translation>Alle gegevens staan op de speler.</translation>
    </message>
    <message>
        <source>It is a folder, not a drive: there is nothing to remove.</source>
        <translation>Het is een map, geen station: er valt niets te verwijderen.</translation>
    </message>
    <message>
        <source>The system does not let Tunewell remove this drive.</source>
        <translation>Het systeem staat Tunewell niet toe dit station te verwijderen.</translation>
    </message>
    <message>
        <source>The player was not removed:</source>
        <translation>De speler is niet verwijderd:</translation>
    </message>
    <message>
        <source>another program is using the player</source>
        <translation>een ander programma gebruikt de speler</translation>
    </message>
    <message>
        <source>you are not allowed to remove it</source>
        <translation>u mag hem niet verwijderen</translation>
    </message>
    <message>
        <source>the disk service udisks2 is not running (the data is written)</source>
        <translation>de schijfdienst udisks2 draait niet (de gegevens zijn geschreven)</translation>
    </message>
    <message>
        <source>the system could not remove it (the data is written)</source>
        <translation>het systeem kon hem niet verwijderen (de gegevens zijn geschreven)</translation>
    </message>
    <message>
        <source>its data could not be written</source>
        <translation>de gegevens konden niet worden geschreven</translation>
    </message>
    <message>
        <source>no player is attached</source>
        <translation>er is geen speler aangesloten</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 is niet leesbaar</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 is geen map</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 is van een andere gebruiker</translation>
    </message>
    <message>
        <source>%1 is open to other users</source>
        <translation>%1 is toegankelijk voor andere gebruikers</translation>
    </message>
    <message>
        <source>%1 can be changed by other users</source>
        <translation>%1 kan door andere gebruikers worden gewijzigd</translation>
    </message>
    <message>
        <source>%1 is not an absolute folder</source>
        <translation>%1 is geen absoluut mappad</translation>
    </message>
    <message>
        <source>no home folder</source>
        <translation>geen persoonlijke map</translation>
    </message>
    <message>
        <source>Tunewell: no private folder for the single-instance lock (%1); running without it.</source>
        <translation>Tunewell: geen privémap voor de vergrendeling op één exemplaar (%1); verder zonder.</translation>
    </message>
    <message>
        <source>Tunewell: cannot listen on %1 yet; trying again.</source>
        <translation>Tunewell: kan nog niet luisteren op %1; nieuwe poging.</translation>
    </message>
    <message>
        <source>Tunewell: cannot use the lock %1; running without it.</source>
        <translation>Tunewell: kan de vergrendeling %1 niet gebruiken; verder zonder.</translation>
    </message>
    <message>
        <source>Tunewell is busy; waiting for it to take the files...</source>
        <translation>Tunewell is bezig; wachten tot het de bestanden aanneemt...</translation>
    </message>
    <message>
        <source>the running Tunewell does not take removal requests</source>
        <translation>de draaiende Tunewell neemt geen verzoeken tot verwijderen aan</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended without taking the files.</source>
        <translation>Tunewell: de draaiende instantie is gestopt zonder de bestanden aan te nemen.</translation>
    </message>
    <message>
        <source>Tunewell: no player is attached; the files were not taken.</source>
        <translation>Tunewell: er is geen speler aangesloten; de bestanden zijn niet aangenomen.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance refused the files: a path it can never take.</source>
        <translation>Tunewell: de draaiende instantie heeft de bestanden geweigerd: een pad dat ze nooit kan aannemen.</translation>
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
        <translation>Station %1</translation>
    </message>
    <message>
        <source>Not present</source>
        <translation>Niet aanwezig</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Files on the player</source>
        <translation>Bestanden op de speler</translation>
    </message>
    <message>
        <source>Files being transferred</source>
        <translation>Bestanden die worden overgezet</translation>
    </message>
    <message>
        <source>Files currently in the player memory</source>
        <translation>Bestanden in het geheugen van de speler</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Grootte</translation>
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
        <translation>Lijst vernieuwen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Tonen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Tunewell</source>
        <translation>Tunewell</translation>
    </message>
    <message>
        <source>Picture of the player</source>
        <translation>Afbeelding van de speler</translation>
    </message>
    <message>
        <source>Lowest quality: small, fast</source>
        <translation>Laagste kwaliteit: klein, snel</translation>
    </message>
    <message>
        <source>Highest quality: best</source>
        <translation>Hoogste kwaliteit: het best</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versie %1</translation>
    </message>
    <message>
        <source>Debug console</source>
        <translation>Debugconsole</translation>
    </message>
    <message>
        <source>Command echo</source>
        <translation>Echo van opdrachten</translation>
    </message>
    <message>
        <source>File commands</source>
        <translation>Bestandsopdrachten</translation>
    </message>
    <message>
        <source>Tunewell - Looking for player...</source>
        <translation>Tunewell - Speler zoeken...</translation>
    </message>
    <message>
        <source>Tunewell - Looking for player</source>
        <translation>Tunewell - Speler zoeken</translation>
    </message>
    <message>
        <source>Debug Console</source>
        <translation>Debugconsole</translation>
    </message>
    <message>
        <source>Tunewell - Drag and Drop Music to your Device!</source>
        <translation>Tunewell - Sleep muziek naar uw apparaat!</translation>
    </message>
    <message>
        <source>Click to select drive manually:</source>
        <translation>Station handmatig kiezen:</translation>
    </message>
    <message>
        <source>Small, Fast</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Kwaliteit:</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>Show Debugging Info</source>
        <translation>Debuginfo tonen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Convert (keep originals)</source>
        <translation>Converteren (originelen behouden)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Afspelen</translation>
    </message>
    <message>
        <source>Quality %1, about %2 kbit/s</source>
        <translation>Kwaliteit %1, ongeveer %2 kbit/s</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>nog ongeveer %1 min %2 s</translation>
    </message>
    <message numerus="yes">
        <source>about %n min left</source>
        <translation>
            <numerusform>nog ongeveer %n min</numerusform>
            <numerusform>nog ongeveer %n min</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>nog ongeveer %1 h %2 min</translation>
    </message>
    <message>
        <source>File %1 of %2, %3</source>
        <extracomment>The run&apos;s progress, followed by the time left (&quot;about 1 min 20 s left&quot;).</extracomment>
        <translation>Bestand %1 van %2, %3</translation>
    </message>
    <message numerus="yes">
        <source>about %n s left</source>
        <translation>
            <numerusform>nog ongeveer %n s</numerusform>
            <numerusform>nog ongeveer %n s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n h left</source>
        <translation>
            <numerusform>nog ongeveer %n h</numerusform>
            <numerusform>nog ongeveer %n h</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TransferFailure</name>
    <message>
        <source>Player is full</source>
        <translation>Speler is vol</translation>
    </message>
    <message>
        <source>Player is read-only</source>
        <translation>Speler is alleen-lezen</translation>
    </message>
    <message>
        <source>The player&apos;s main folder is full</source>
        <translation>De hoofdmap van de speler is vol</translation>
    </message>
    <message>
        <source>Player was removed</source>
        <translation>Speler is verwijderd</translation>
    </message>
    <message>
        <source>Already on the player</source>
        <translation>Staat al op de speler</translation>
    </message>
    <message>
        <source>Not an audio file</source>
        <translation>Geen audiobestand</translation>
    </message>
    <message>
        <source>Damaged or unreadable file</source>
        <translation>Beschadigd of onleesbaar bestand</translation>
    </message>
    <message>
        <source>Could not be read</source>
        <translation>Kon niet worden gelezen</translation>
    </message>
    <message>
        <source>Name not allowed on the player</source>
        <translation>Naam niet toegestaan op de speler</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestopt</translation>
    </message>
    <message>
        <source>The file changed while it was copied</source>
        <translation>Het bestand veranderde tijdens het kopiëren</translation>
    </message>
    <message>
        <source>The file changed while it was converted</source>
        <translation>Het bestand veranderde tijdens het omzetten</translation>
    </message>
    <message>
        <source>The player&apos;s folder was moved meanwhile</source>
        <translation>De map van de speler is intussen verplaatst</translation>
    </message>
    <message>
        <source>Could not be converted</source>
        <translation>Kon niet worden omgezet</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Geen gewoon bestand</translation>
    </message>
    <message>
        <source>Not copied: its song did not reach the player</source>
        <translation>Niet gekopieerd: het bijbehorende nummer is niet op de speler gekomen</translation>
    </message>
    <message>
        <source>The file is still being written</source>
        <translation>Het bestand wordt nog geschreven</translation>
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
            <numerusform>%n bestand op de speler</numerusform>
            <numerusform>%n bestanden op de speler</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) already there</source>
        <translation>
            <numerusform>%n bestand stond er al</numerusform>
            <numerusform>%n bestanden stonden er al</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n already there</source>
        <translation>
            <numerusform>%n stond er al</numerusform>
            <numerusform>%n stonden er al</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) failed</source>
        <translation>
            <numerusform>%n bestand mislukt</numerusform>
            <numerusform>%n bestanden mislukt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n mislukt</numerusform>
            <numerusform>%n mislukt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) stopped</source>
        <translation>
            <numerusform>%n bestand gestopt</numerusform>
            <numerusform>%n bestanden gestopt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n gestopt</numerusform>
            <numerusform>%n gestopt</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was transferred</source>
        <translation>Er is niets overgezet</translation>
    </message>
    <message numerus="yes">
        <source>No player is attached: %n file(s) not taken.</source>
        <translation>
            <numerusform>Geen speler aangesloten: %n bestand niet aangenomen.</numerusform>
            <numerusform>Geen speler aangesloten: %n bestanden niet aangenomen.</numerusform>
        </translation>
    </message>
    <message>
        <source>There is no music in the folder %1.</source>
        <translation>Er staat geen muziek in de map %1.</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>schrijven</translation>
    </message>
    <message>
        <source>copying</source>
        <translation>kopiëren</translation>
    </message>
    <message>
        <source>copying %1</source>
        <translation>kopiëren %1</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files did not reach the player:</source>
        <translation>
            <numerusform>%n bestand heeft de speler niet bereikt:</numerusform>
            <numerusform>%n bestanden hebben de speler niet bereikt:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the folders were not music and were skipped.</source>
        <translation>
            <numerusform>%n bestand in de mappen was geen muziek en is overgeslagen.</numerusform>
            <numerusform>%n bestanden in de mappen waren geen muziek en zijn overgeslagen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UiText</name>
    <message>
        <source>Ogg Vorbis encoder is not found. Please install GStreamer&apos;s Vorbis and Ogg plugins (package gstreamer1.0-plugins-base).</source>
        <translation>Ogg Vorbis-encoder niet gevonden. Installeer de Vorbis- en Ogg-plug-ins van GStreamer (pakket gstreamer1.0-plugins-base).</translation>
    </message>
    <message>
        <source>List of files that are currently in the device</source>
        <translation>Lijst van de bestanden die nu op het apparaat staan</translation>
    </message>
    <message>
        <source>Drag new music files here. They will be automatically converted to .ogg format.</source>
        <translation>Sleep muziek hierheen. Die wordt automatisch naar .ogg omgezet.</translation>
    </message>
    <message>
        <source>free.</source>
        <translation>vrij.</translation>
    </message>
    <message>
        <source>Files currently in player memory</source>
        <translation>Bestanden in het geheugen van de speler</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Grootte</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Playable file</source>
        <translation>Afspeelbaar bestand</translation>
    </message>
    <message>
        <source>Conversion needed</source>
        <translation>Conversie nodig</translation>
    </message>
    <message>
        <source>Non-music file</source>
        <translation>Geen muziekbestand</translation>
    </message>
    <message>
        <source>Adding </source>
        <translation>Toevoegen: </translation>
    </message>
    <message>
        <source>Copying music file to device and converting to Ogg Vorbis...</source>
        <translation>Muziek wordt naar het apparaat gekopieerd en in Ogg Vorbis omgezet...</translation>
    </message>
    <message>
        <source>Please attach the player to USB.</source>
        <translation>Sluit de speler via USB aan.</translation>
    </message>
    <message>
        <source>If the player is already attached, detach it first.</source>
        <translation>Is de speler al aangesloten, koppel hem dan eerst los.</translation>
    </message>
</context>
</TS>
