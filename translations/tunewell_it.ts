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
    <message>
        <source>&apos;%1&apos;: no such file or folder.</source>
        <translation>&apos;%1&apos;: file o cartella inesistente.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file on this computer: only local files and folders can be put on the player.</source>
        <translation>&apos;%1&apos; non è un file di questo computer: sul lettore si possono mettere solo file e cartelle locali.</translation>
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
        <translation>Il lettore ha rifiutato la modifica</translation>
    </message>
    <message>
        <source>Could not delete %1.</source>
        <translation>Impossibile eliminare %1.</translation>
    </message>
    <message numerus="yes">
        <source>Could not delete %n file(s).</source>
        <translation>
            <numerusform>Impossibile eliminare %n file.</numerusform>
            <numerusform>Impossibile eliminare %n file.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GstGraph</name>
    <message>
        <source>No audio output device was found: nothing can be heard.</source>
        <translation>Nessun dispositivo di uscita audio trovato: non si sentirà nulla.</translation>
    </message>
</context>
<context>
    <name>MediaJob</name>
    <message>
        <source>%1: There is no decoder installed for this kind of file in your system.</source>
        <translation>%1: nel sistema non è installato alcun decodificatore per questo tipo di file.</translation>
    </message>
    <message>
        <source>%1K done...</source>
        <translation>%1 KB fatti...</translation>
    </message>
    <message>
        <source>Playing file %1...</source>
        <translation>Riproduzione del file %1...</translation>
    </message>
    <message>
        <source>Press [OK] to stop.</source>
        <translation>Premere [OK] per interrompere.</translation>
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
        <translation>Copia</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleziona tutto</translation>
    </message>
</context>
<context>
    <name>Playlists</name>
    <message>
        <source>The playlist %1 could not be read.</source>
        <translation>Impossibile leggere la playlist %1.</translation>
    </message>
    <message numerus="yes">
        <source>Not found: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Non trovato: %n file indicato in %1.</numerusform>
            <numerusform>Non trovati: %n file indicati in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not music: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Escluso, non è musica: %n file indicato in %1.</numerusform>
            <numerusform>Esclusi, non sono musica: %n file indicati in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not files: %n web address line(s) in %1.</source>
        <translation>
            <numerusform>Esclusa, non è un file: %n riga con indirizzo web in %1.</numerusform>
            <numerusform>Escluse, non sono file: %n righe con indirizzi web in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, unreadable: %n line(s) of %1.</source>
        <translation>
            <numerusform>Esclusa, illeggibile: %n riga di %1.</numerusform>
            <numerusform>Escluse, illeggibili: %n righe di %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, beyond the first %2: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Escluso, oltre i primi %2: %n file indicato in %1.</numerusform>
            <numerusform>Esclusi, oltre i primi %2: %n file indicati in %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>The playlist %1 could not be written to the player: %2</source>
        <translation>Impossibile scrivere la playlist %1 sul lettore: %2</translation>
    </message>
</context>
<context>
    <name>QueueRows</name>
    <message>
        <source>Queue</source>
        <translation>Coda</translation>
    </message>
    <message>
        <source>Queued...</source>
        <translation>In coda...</translation>
    </message>
    <message>
        <source>Transcoding...</source>
        <translation>Conversione...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Saltato</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Interrotto</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Non riuscito</translation>
    </message>
    <message>
        <source>Waiting: the file is still being written</source>
        <translation>In attesa: il file è ancora in scrittura</translation>
    </message>
</context>
<context>
    <name>RemovalText</name>
    <message>
        <source>Safely remove</source>
        <translation>Rimozione sicura</translation>
    </message>
    <message>
        <source>The player will be removed when the transfer ends.</source>
        <translation>Il lettore verrà rimosso al termine del trasferimento.</translation>
    </message>
    <message>
        <source>Waiting for the transfer...</source>
        <translation>In attesa del trasferimento...</translation>
    </message>
    <message>
        <source>Removing the player...</source>
        <translation>Rimozione del lettore...</translation>
    </message>
    <message>
        <source>Writing its data and unmounting it.</source>
        <translation>Scrittura dei dati e smontaggio in corso.</translation>
    </message>
    <message>
        <source>The player can be unplugged now.</source>
        <translation>Ora è possibile scollegare il lettore.</translation>
    </message>
    <message>
        <source>It was removed safely.</source>
        <translation>È stato rimosso in sicurezza.</translation>
    </message>
    <message>
        <source>All data is written to the player.</source>
        <translation>Tutti i dati sono stati scritti sul lettore.</translation>
    </message>
    <message>
        <source>It is a folder, not a drive: there is nothing to remove.</source>
        <translation>È una cartella, non un&apos;unità: non c&apos;è nulla da rimuovere.</translation>
    </message>
    <message>
        <source>The system does not let Tunewell remove this drive.</source>
        <translation>Il sistema non consente a Tunewell di rimuovere questa unità.</translation>
    </message>
    <message>
        <source>The player was not removed:</source>
        <translation>Il lettore non è stato rimosso:</translation>
    </message>
    <message>
        <source>another program is using the player</source>
        <translation>un altro programma sta usando il lettore</translation>
    </message>
    <message>
        <source>you are not allowed to remove it</source>
        <translation>non si dispone dei permessi per rimuoverlo</translation>
    </message>
    <message>
        <source>the disk service udisks2 is not running (the data is written)</source>
        <translation>il servizio dei dischi udisks2 non è in esecuzione (i dati sono scritti)</translation>
    </message>
    <message>
        <source>the system could not remove it (the data is written)</source>
        <translation>il sistema non è riuscito a rimuoverlo (i dati sono scritti)</translation>
    </message>
    <message>
        <source>its data could not be written</source>
        <translation>non è stato possibile scriverne i dati</translation>
    </message>
    <message>
        <source>no player is attached</source>
        <translation>nessun lettore è collegato</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 non è leggibile</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 non è una cartella</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 appartiene a un altro utente</translation>
    </message>
    <message>
        <source>%1 is open to other users</source>
        <translation>%1 è accessibile ad altri utenti</translation>
    </message>
    <message>
        <source>%1 can be changed by other users</source>
        <translation>%1 può essere modificata da altri utenti</translation>
    </message>
    <message>
        <source>%1 is not an absolute folder</source>
        <translation>%1 non è un percorso di cartella assoluto</translation>
    </message>
    <message>
        <source>no home folder</source>
        <translation>nessuna cartella home</translation>
    </message>
    <message>
        <source>Tunewell: no private folder for the single-instance lock (%1); running without it.</source>
        <translation>Tunewell: nessuna cartella privata per il blocco di istanza singola (%1); si prosegue senza.</translation>
    </message>
    <message>
        <source>Tunewell: cannot listen on %1 yet; trying again.</source>
        <translation>Tunewell: impossibile ascoltare su %1 per ora; nuovo tentativo.</translation>
    </message>
    <message>
        <source>Tunewell: cannot use the lock %1; running without it.</source>
        <translation>Tunewell: impossibile usare il blocco %1; si prosegue senza.</translation>
    </message>
    <message>
        <source>Tunewell is busy; waiting for it to take the files...</source>
        <translation>Tunewell è occupato; in attesa che accetti i file...</translation>
    </message>
    <message>
        <source>the running Tunewell does not take removal requests</source>
        <translation>il Tunewell in esecuzione non accetta richieste di rimozione</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended without taking the files.</source>
        <translation>Tunewell: l&apos;istanza in esecuzione è terminata senza accettare i file.</translation>
    </message>
    <message>
        <source>Tunewell: no player is attached; the files were not taken.</source>
        <translation>Tunewell: nessun lettore collegato; i file non sono stati accettati.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance refused the files: a path it can never take.</source>
        <translation>Tunewell: l&apos;istanza in esecuzione ha rifiutato i file: un percorso che non può mai accettare.</translation>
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
    <message>
        <source>Files currently in the player memory</source>
        <translation>File nella memoria del lettore</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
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
    <message>
        <source>Tunewell - Looking for player...</source>
        <translation>Tunewell - Ricerca del lettore...</translation>
    </message>
    <message>
        <source>Tunewell - Looking for player</source>
        <translation>Tunewell - Ricerca del lettore</translation>
    </message>
    <message>
        <source>Debug Console</source>
        <translation>Console di debug</translation>
    </message>
    <message>
        <source>Tunewell - Drag and Drop Music to your Device!</source>
        <translation>Tunewell - Trascina la musica sul dispositivo!</translation>
    </message>
    <message>
        <source>Click to select drive manually:</source>
        <translation>Scegli l&apos;unità a mano:</translation>
    </message>
    <message>
        <source>Small, Fast</source>
        <translation>Compatto</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualità:</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Show Debugging Info</source>
        <translation>Mostra info di debug</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Convert (keep originals)</source>
        <translation>Converti (mantieni originali)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Quality %1, about %2 kbit/s</source>
        <translation>Qualità %1, circa %2 kbit/s</translation>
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
    <name>TransferFailure</name>
    <message>
        <source>Player is full</source>
        <translation>Lettore pieno</translation>
    </message>
    <message>
        <source>Player is read-only</source>
        <translation>Lettore di sola lettura</translation>
    </message>
    <message>
        <source>The player&apos;s main folder is full</source>
        <translation>La cartella principale del lettore è piena</translation>
    </message>
    <message>
        <source>Player was removed</source>
        <translation>Lettore rimosso</translation>
    </message>
    <message>
        <source>Already on the player</source>
        <translation>Già sul lettore</translation>
    </message>
    <message>
        <source>Not an audio file</source>
        <translation>Non è un file audio</translation>
    </message>
    <message>
        <source>Damaged or unreadable file</source>
        <translation>File danneggiato o illeggibile</translation>
    </message>
    <message>
        <source>Could not be read</source>
        <translation>Impossibile leggerlo</translation>
    </message>
    <message>
        <source>Name not allowed on the player</source>
        <translation>Nome non consentito sul lettore</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Interrotto</translation>
    </message>
    <message>
        <source>The file changed while it was copied</source>
        <translation>Il file è cambiato durante la copia</translation>
    </message>
    <message>
        <source>The file changed while it was converted</source>
        <translation>Il file è cambiato durante la conversione</translation>
    </message>
    <message>
        <source>The player&apos;s folder was moved meanwhile</source>
        <translation>La cartella del lettore è stata spostata nel frattempo</translation>
    </message>
    <message>
        <source>Could not be converted</source>
        <translation>Impossibile convertirlo</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Non è un file normale</translation>
    </message>
    <message>
        <source>Not copied: its song did not reach the player</source>
        <translation>Non copiato: il suo brano non è arrivato al lettore</translation>
    </message>
    <message>
        <source>The file is still being written</source>
        <translation>Il file è ancora in scrittura</translation>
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
            <numerusform>%n file sul lettore</numerusform>
            <numerusform>%n file sul lettore</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) already there</source>
        <translation>
            <numerusform>%n file già presente</numerusform>
            <numerusform>%n file già presenti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n already there</source>
        <translation>
            <numerusform>%n già presente</numerusform>
            <numerusform>%n già presenti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) failed</source>
        <translation>
            <numerusform>%n file non riuscito</numerusform>
            <numerusform>%n file non riusciti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n non riuscito</numerusform>
            <numerusform>%n non riusciti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) stopped</source>
        <translation>
            <numerusform>%n file interrotto</numerusform>
            <numerusform>%n file interrotti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n interrotto</numerusform>
            <numerusform>%n interrotti</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was transferred</source>
        <translation>Non è stato trasferito nulla</translation>
    </message>
    <message numerus="yes">
        <source>No player is attached: %n file(s) not taken.</source>
        <translation>
            <numerusform>Nessun lettore collegato: %n file non accettato.</numerusform>
            <numerusform>Nessun lettore collegato: %n file non accettati.</numerusform>
        </translation>
    </message>
    <message>
        <source>There is no music in the folder %1.</source>
        <translation>Nella cartella %1 non c&apos;è musica.</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>scrittura</translation>
    </message>
    <message>
        <source>copying</source>
        <translation>copia</translation>
    </message>
    <message>
        <source>copying %1</source>
        <translation>copia %1</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files did not reach the player:</source>
        <translation>
            <numerusform>%n file non ha raggiunto il lettore:</numerusform>
            <numerusform>%n file non hanno raggiunto il lettore:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the folders were not music and were skipped.</source>
        <translation>
            <numerusform>%n file nelle cartelle non era musica ed è stato saltato.</numerusform>
            <numerusform>%n file nelle cartelle non erano musica e sono stati saltati.</numerusform>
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
