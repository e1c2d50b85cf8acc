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
        <source>Quality</source>
        <translation>Kwaliteit</translation>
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
