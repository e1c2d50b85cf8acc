<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>CommandLine</name>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Usare «%1 --help» per maggiori informazioni.</translation>
    </message>
    <message>
        <source>missing value after &apos;%1&apos;.</source>
        <translation>valore mancante dopo «%1».</translation>
    </message>
    <message>
        <source>Puts music onto a portable player that shows up as a drive. The files given are transferred like files dropped on the window of the running Tunewell.</source>
        <translation>Trasferisce musica su un lettore portatile che appare come unità disco. I file indicati vengono trasferiti come file trascinati sulla finestra di Tunewell in esecuzione.</translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform NAME, -style NAME, -reverse, ...) are passed to the toolkit, unless they name an existing file.</source>
        <translation>Le opzioni proprie di Qt (-platform NOME, -style NOME, -reverse, ...) vengono passate a Qt, a meno che non indichino un file esistente.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Mostra questo aiuto ed esce.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Mostra la versione ed esce.</translation>
    </message>
    <message>
        <source>Asks the running Tunewell to remove the player safely. Exits 0 once the player can be unplugged, 1 with the reason otherwise.</source>
        <translation>Chiede a Tunewell in esecuzione di rimuovere il lettore in sicurezza. Restituisce 0 quando il lettore può essere scollegato, altrimenti 1 con il motivo.</translation>
    </message>
    <message>
        <source>files</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Music files to put on the player. Use -- before a file whose name starts with -.</source>
        <translation>File musicali da mettere sul lettore. Usare -- prima di un file il cui nome inizia con -.</translation>
    </message>
    <message>
        <source>[--] [files...]</source>
        <translation>[--] [file...]</translation>
    </message>
    <message>
        <source>&apos;--eject&apos; takes no files.</source>
        <translation>«--eject» non accetta file.</translation>
    </message>
    <message>
        <source>Tunewell runs on more than one display (%1): set DISPLAY to the one whose player is to be removed.</source>
        <translation>Tunewell è in esecuzione su più di un display (%1): impostare DISPLAY su quello il cui lettore va rimosso.</translation>
    </message>
    <message>
        <source>Tunewell is not running: there is no player to remove.</source>
        <translation>Tunewell non è in esecuzione: non c&apos;è nessun lettore da rimuovere.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended before the player was removed.</source>
        <translation>Tunewell: l&apos;istanza in esecuzione è terminata prima che il lettore fosse rimosso.</translation>
    </message>
</context>
<context>
    <name>TDriveLink</name>
    <message>
        <source>Drive %1</source>
        <translation>Unità %1</translation>
    </message>
    <message>
        <source>Not present</source>
        <translation>Non presente</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Files on the player</source>
        <translation>File sul lettore</translation>
    </message>
    <message>
        <source>Files being transferred</source>
        <translation>File in trasferimento</translation>
    </message>
</context>
<context>
    <name>TVornicForm</name>
    <message>
        <source>List again</source>
        <translation>Aggiorna l&apos;elenco</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Tunewell</source>
        <translation>Tunewell</translation>
    </message>
    <message>
        <source>Picture of the player</source>
        <translation>Immagine del lettore</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualità</translation>
    </message>
    <message>
        <source>Lowest quality: small, fast</source>
        <translation>Qualità minima: piccolo, veloce</translation>
    </message>
    <message>
        <source>Highest quality: best</source>
        <translation>Qualità massima: la migliore</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versione %1</translation>
    </message>
    <message>
        <source>Debug console</source>
        <translation>Console di debug</translation>
    </message>
    <message>
        <source>Command echo</source>
        <translation>Eco dei comandi</translation>
    </message>
    <message>
        <source>File commands</source>
        <translation>Comandi sui file</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>mancano circa %1 min %2 s</translation>
    </message>
    <message numerus="yes">
        <source>about %n min left</source>
        <translation>
            <numerusform>manca circa %n min</numerusform>
            <numerusform>mancano circa %n min</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>mancano circa %1 h %2 min</translation>
    </message>
    <message>
        <source>File %1 of %2, %3</source>
        <extracomment>The run&apos;s progress, followed by the time left (&quot;about 1 min 20 s left&quot;).</extracomment>
        <translation>File %1 di %2, %3</translation>
    </message>
    <message numerus="yes">
        <source>about %n s left</source>
        <translation>
            <numerusform>manca circa %n s</numerusform>
            <numerusform>mancano circa %n s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n h left</source>
        <translation>
            <numerusform>manca circa %n h</numerusform>
            <numerusform>mancano circa %n h</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UiText</name>
    <message>
        <source>Ogg Vorbis encoder is not found. Please install GStreamer&apos;s Vorbis and Ogg plugins (package gstreamer1.0-plugins-base).</source>
        <translation>Codificatore Ogg Vorbis non trovato. Installare i plugin Vorbis e Ogg di GStreamer (pacchetto gstreamer1.0-plugins-base).</translation>
    </message>
    <message>
        <source>List of files that are currently in the device</source>
        <translation>Elenco dei file attualmente sul dispositivo</translation>
    </message>
    <message>
        <source>Drag new music files here. They will be automatically converted to .ogg format.</source>
        <translation>Trascinare qui la musica: verrà convertita automaticamente in .ogg.</translation>
    </message>
    <message>
        <source>free.</source>
        <translation>libero.</translation>
    </message>
    <message>
        <source>Files currently in player memory</source>
        <translation>File nella memoria del lettore</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Playable file</source>
        <translation>File riproducibile</translation>
    </message>
    <message>
        <source>Conversion needed</source>
        <translation>Conversione necessaria</translation>
    </message>
    <message>
        <source>Non-music file</source>
        <translation>File non musicale</translation>
    </message>
    <message>
        <source>Adding </source>
        <translation>Aggiunta di </translation>
    </message>
    <message>
        <source>Copying music file to device and converting to Ogg Vorbis...</source>
        <translation>Copia del file musicale sul dispositivo e conversione in Ogg Vorbis...</translation>
    </message>
    <message>
        <source>Please attach the player to USB.</source>
        <translation>Collegare il lettore tramite USB.</translation>
    </message>
    <message>
        <source>If the player is already attached, detach it first.</source>
        <translation>Se il lettore è già collegato, scollegarlo prima.</translation>
    </message>
</context>
</TS>
