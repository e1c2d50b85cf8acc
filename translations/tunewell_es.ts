<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>CommandLine</name>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Pruebe «%1 --help» para más información.</translation>
    </message>
    <message>
        <source>missing value after &apos;%1&apos;.</source>
        <translation>falta un valor después de «%1».</translation>
    </message>
    <message>
        <source>Puts music onto a portable player that shows up as a drive. The files given are transferred like files dropped on the window of the running Tunewell.</source>
        <translation>Pasa música a un reproductor portátil que aparece como una unidad de disco. Los archivos indicados se transfieren como si se arrastraran a la ventana de Tunewell en ejecución.</translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform NAME, -style NAME, -reverse, ...) are passed to the toolkit, unless they name an existing file.</source>
        <translation>Las opciones propias de Qt (-platform NOMBRE, -style NOMBRE, -reverse, ...) se pasan a Qt, salvo que designen un archivo existente.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Muestra esta ayuda y sale.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Muestra la versión y sale.</translation>
    </message>
    <message>
        <source>Asks the running Tunewell to remove the player safely. Exits 0 once the player can be unplugged, 1 with the reason otherwise.</source>
        <translation>Pide a Tunewell en ejecución que extraiga el reproductor de forma segura. Devuelve 0 cuando el reproductor ya se puede desconectar y, si no, 1 con el motivo.</translation>
    </message>
    <message>
        <source>files</source>
        <translation>archivos</translation>
    </message>
    <message>
        <source>Music files to put on the player. Use -- before a file whose name starts with -.</source>
        <translation>Archivos de música que se pasan al reproductor. Ponga -- delante de un archivo cuyo nombre empiece por -.</translation>
    </message>
    <message>
        <source>[--] [files...]</source>
        <translation>[--] [archivos...]</translation>
    </message>
    <message>
        <source>&apos;--eject&apos; takes no files.</source>
        <translation>«--eject» no admite archivos.</translation>
    </message>
    <message>
        <source>Tunewell runs on more than one display (%1): set DISPLAY to the one whose player is to be removed.</source>
        <translation>Tunewell se ejecuta en más de una pantalla (%1): defina DISPLAY con aquella cuyo reproductor se debe extraer.</translation>
    </message>
    <message>
        <source>Tunewell is not running: there is no player to remove.</source>
        <translation>Tunewell no se está ejecutando: no hay ningún reproductor que extraer.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended before the player was removed.</source>
        <translation>Tunewell: la instancia en ejecución terminó antes de extraer el reproductor.</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: no such file or folder.</source>
        <translation>&apos;%1&apos;: no existe ese archivo o carpeta.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file on this computer: only local files and folders can be put on the player.</source>
        <translation>&apos;%1&apos; no es un archivo de este equipo: solo se pueden poner en el reproductor archivos y carpetas locales.</translation>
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
        <translation>El reproductor rechazó el cambio</translation>
    </message>
    <message>
        <source>Could not delete %1.</source>
        <translation>No se pudo eliminar %1.</translation>
    </message>
    <message numerus="yes">
        <source>Could not delete %n file(s).</source>
        <translation>
            <numerusform>No se pudo eliminar %n archivo.</numerusform>
            <numerusform>No se pudieron eliminar %n archivos.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GstGraph</name>
    <message>
        <source>No audio output device was found: nothing can be heard.</source>
        <translation>No se encontró ningún dispositivo de salida de audio: no se oirá nada.</translation>
    </message>
</context>
<context>
    <name>MediaJob</name>
    <message>
        <source>%1: There is no decoder installed for this kind of file in your system.</source>
        <translation>%1: No hay ningún decodificador instalado en su sistema para este tipo de archivo.</translation>
    </message>
    <message>
        <source>%1K done...</source>
        <translation>%1 KB hechos...</translation>
    </message>
    <message>
        <source>Playing file %1...</source>
        <translation>Reproduciendo el archivo %1...</translation>
    </message>
    <message>
        <source>Press [OK] to stop.</source>
        <translation>Pulse [Aceptar] para detener.</translation>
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
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>Playlists</name>
    <message>
        <source>The playlist %1 could not be read.</source>
        <translation>No se pudo leer la lista de reproducción %1.</translation>
    </message>
    <message numerus="yes">
        <source>Not found: %n file(s) named in %1.</source>
        <translation>
            <numerusform>No encontrado: %n archivo nombrado en %1.</numerusform>
            <numerusform>No encontrados: %n archivos nombrados en %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not music: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Omitido, no es música: %n archivo nombrado en %1.</numerusform>
            <numerusform>Omitidos, no son música: %n archivos nombrados en %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not files: %n web address line(s) in %1.</source>
        <translation>
            <numerusform>Omitida, no es un archivo: %n línea con dirección web en %1.</numerusform>
            <numerusform>Omitidas, no son archivos: %n líneas con direcciones web en %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, unreadable: %n line(s) of %1.</source>
        <translation>
            <numerusform>Omitida, ilegible: %n línea de %1.</numerusform>
            <numerusform>Omitidas, ilegibles: %n líneas de %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, beyond the first %2: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Omitido, más allá de los primeros %2: %n archivo nombrado en %1.</numerusform>
            <numerusform>Omitidos, más allá de los primeros %2: %n archivos nombrados en %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>The playlist %1 could not be written to the player: %2</source>
        <translation>No se pudo escribir la lista de reproducción %1 en el reproductor: %2</translation>
    </message>
</context>
<context>
    <name>QueueRows</name>
    <message>
        <source>Queue</source>
        <translation>Cola</translation>
    </message>
    <message>
        <source>Queued...</source>
        <translation>En cola...</translation>
    </message>
    <message>
        <source>Transcoding...</source>
        <translation>Convirtiendo...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Omitido</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Waiting: the file is still being written</source>
        <translation>En espera: el archivo todavía se está escribiendo</translation>
    </message>
</context>
<context>
    <name>RemovalText</name>
    <message>
        <source>Safely remove</source>
        <translation>Extraer de forma segura</translation>
    </message>
    <message>
        <source>The player will be removed when the transfer ends.</source>
        <translation>El reproductor se extraerá cuando termine la transferencia.</translation>
    </message>
    <message>
        <source>Waiting for the transfer...</source>
        <translation>Esperando a que termine la transferencia...</translation>
    </message>
    <message>
        <source>Removing the player...</source>
        <translation>Extrayendo el reproductor...</translation>
    </message>
    <message>
        <source>Writing its data and unmounting it.</source>
        <translation>Escribiendo sus datos y desmontándolo.</translation>
    </message>
    <message>
        <source>The player can be unplugged now.</source>
        <translation>Ya puede desconectar el reproductor.</translation>
    </message>
    <message>
        <source>It was removed safely.</source>
        <translation>Se extrajo de forma segura.</translation>
    </message>
    <message>
        <source>All data is written to the player.</source>
        <translation>Todos los datos están escritos en el reproductor.</translation>
    </message>
    <message>
        <source>It is a folder, not a drive: there is nothing to remove.</source>
        <translation>Es una carpeta, no una unidad: no hay nada que extraer.</translation>
    </message>
    <message>
        <source>The system does not let Tunewell remove this drive.</source>
        <translation>El sistema no permite a Tunewell extraer esta unidad.</translation>
    </message>
    <message>
        <source>The player was not removed:</source>
        <translation>El reproductor no se ha extraído:</translation>
    </message>
    <message>
        <source>another program is using the player</source>
        <translation>otro programa está usando el reproductor</translation>
    </message>
    <message>
        <source>you are not allowed to remove it</source>
        <translation>no tiene permiso para extraerlo</translation>
    </message>
    <message>
        <source>the disk service udisks2 is not running (the data is written)</source>
        <translation>el servicio de discos udisks2 no está en ejecución (los datos están escritos)</translation>
    </message>
    <message>
        <source>the system could not remove it (the data is written)</source>
        <translation>el sistema no pudo extraerlo (los datos están escritos)</translation>
    </message>
    <message>
        <source>its data could not be written</source>
        <translation>no se pudieron escribir sus datos</translation>
    </message>
    <message>
        <source>no player is attached</source>
        <translation>no hay ningún reproductor conectado</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 no se puede leer</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 pertenece a otro usuario</translation>
    </message>
    <message>
        <source>%1 is open to other users</source>
        <translation>%1 está abierta a otros usuarios</translation>
    </message>
    <message>
        <source>%1 can be changed by other users</source>
        <translation>%1 puede ser modificada por otros usuarios</translation>
    </message>
    <message>
        <source>%1 is not an absolute folder</source>
        <translation>%1 no es una ruta de carpeta absoluta</translation>
    </message>
    <message>
        <source>no home folder</source>
        <translation>no hay carpeta personal</translation>
    </message>
    <message>
        <source>Tunewell: no private folder for the single-instance lock (%1); running without it.</source>
        <translation>Tunewell: no hay carpeta privada para el bloqueo de instancia única (%1); se sigue sin él.</translation>
    </message>
    <message>
        <source>Tunewell: cannot listen on %1 yet; trying again.</source>
        <translation>Tunewell: todavía no se puede escuchar en %1; se reintenta.</translation>
    </message>
    <message>
        <source>Tunewell: cannot use the lock %1; running without it.</source>
        <translation>Tunewell: no se puede usar el bloqueo %1; se sigue sin él.</translation>
    </message>
    <message>
        <source>Tunewell is busy; waiting for it to take the files...</source>
        <translation>Tunewell está ocupado; esperando a que acepte los archivos...</translation>
    </message>
    <message>
        <source>the running Tunewell does not take removal requests</source>
        <translation>el Tunewell en ejecución no acepta peticiones de extracción</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended without taking the files.</source>
        <translation>Tunewell: la instancia en ejecución terminó sin aceptar los archivos.</translation>
    </message>
    <message>
        <source>Tunewell: no player is attached; the files were not taken.</source>
        <translation>Tunewell: no hay ningún reproductor conectado; no se aceptaron los archivos.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance refused the files: a path it can never take.</source>
        <translation>Tunewell: la instancia en ejecución rechazó los archivos: una ruta que nunca puede aceptar.</translation>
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
        <translation>Unidad %1</translation>
    </message>
    <message>
        <source>Not present</source>
        <translation>No presente</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>Files on the player</source>
        <translation>Archivos en el reproductor</translation>
    </message>
    <message>
        <source>Files being transferred</source>
        <translation>Archivos en transferencia</translation>
    </message>
    <message>
        <source>Files currently in the player memory</source>
        <translation>Archivos en la memoria del reproductor</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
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
        <translation>Actualizar la lista</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Tunewell</source>
        <translation>Tunewell</translation>
    </message>
    <message>
        <source>Picture of the player</source>
        <translation>Imagen del reproductor</translation>
    </message>
    <message>
        <source>Lowest quality: small, fast</source>
        <translation>Calidad mínima: pequeño, rápido</translation>
    </message>
    <message>
        <source>Highest quality: best</source>
        <translation>Calidad máxima: la mejor</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>Debug console</source>
        <translation>Consola de depuración</translation>
    </message>
    <message>
        <source>Command echo</source>
        <translation>Eco de comandos</translation>
    </message>
    <message>
        <source>File commands</source>
        <translation>Comandos de archivo</translation>
    </message>
    <message>
        <source>Tunewell - Looking for player...</source>
        <translation>Tunewell - Buscando el reproductor...</translation>
    </message>
    <message>
        <source>Tunewell - Looking for player</source>
        <translation>Tunewell - Buscando el reproductor</translation>
    </message>
    <message>
        <source>Debug Console</source>
        <translation>Consola de depuración</translation>
    </message>
    <message>
        <source>Tunewell - Drag and Drop Music to your Device!</source>
        <translation>Tunewell - ¡Arrastre y suelte música en su dispositivo!</translation>
    </message>
    <message>
        <source>Click to select drive manually:</source>
        <translation>Elegir unidad a mano:</translation>
    </message>
    <message>
        <source>Small, Fast</source>
        <translation>Compacto</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Calidad:</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Máx.</translation>
    </message>
    <message>
        <source>Show Debugging Info</source>
        <translation>Info. de depuración</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Convert (keep originals)</source>
        <translation>Convertir (conservar originales)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Quality %1, about %2 kbit/s</source>
        <translation>Calidad %1, unos %2 kbit/s</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>quedan aprox. %1 min %2 s</translation>
    </message>
    <message numerus="yes">
        <source>about %n min left</source>
        <translation>
            <numerusform>queda aprox. %n min</numerusform>
            <numerusform>quedan aprox. %n min</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>quedan aprox. %1 h %2 min</translation>
    </message>
    <message>
        <source>File %1 of %2, %3</source>
        <extracomment>The run&apos;s progress, followed by the time left (&quot;about 1 min 20 s left&quot;).</extracomment>
        <translation>Archivo %1 de %2, %3</translation>
    </message>
    <message numerus="yes">
        <source>about %n s left</source>
        <translation>
            <numerusform>queda aprox. %n s</numerusform>
            <numerusform>quedan aprox. %n s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n h left</source>
        <translation>
            <numerusform>queda aprox. %n h</numerusform>
            <numerusform>quedan aprox. %n h</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TransferFailure</name>
    <message>
        <source>Player is full</source>
        <translation>Reproductor lleno</translation>
    </message>
    <message>
        <source>Player is read-only</source>
        <translation>Reproductor de solo lectura</translation>
    </message>
    <message>
        <source>The player&apos;s main folder is full</source>
        <translation>La carpeta principal del reproductor está llena</translation>
    </message>
    <message>
        <source>Player was removed</source>
        <translation>Se extrajo el reproductor</translation>
    </message>
    <message>
        <source>Already on the player</source>
        <translation>Ya está en el reproductor</translation>
    </message>
    <message>
        <source>Not an audio file</source>
        <translation>No es un archivo de audio</translation>
    </message>
    <message>
        <source>Damaged or unreadable file</source>
        <translation>Archivo dañado o ilegible</translation>
    </message>
    <message>
        <source>Could not be read</source>
        <translation>No se pudo leer</translation>
    </message>
    <message>
        <source>Name not allowed on the player</source>
        <translation>Nombre no permitido en el reproductor</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>The file changed while it was copied</source>
        <translation>El archivo cambió mientras se copiaba</translation>
    </message>
    <message>
        <source>The file changed while it was converted</source>
        <translation>El archivo cambió mientras se convertía</translation>
    </message>
    <message>
        <source>The player&apos;s folder was moved meanwhile</source>
        <translation>La carpeta del reproductor se movió mientras tanto</translation>
    </message>
    <message>
        <source>Could not be converted</source>
        <translation>No se pudo convertir</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
    <message>
        <source>Not copied: its song did not reach the player</source>
        <translation>No copiado: su canción no llegó al reproductor</translation>
    </message>
    <message>
        <source>The file is still being written</source>
        <translation>El archivo todavía se está escribiendo</translation>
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
            <numerusform>%n archivo en el reproductor</numerusform>
            <numerusform>%n archivos en el reproductor</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) already there</source>
        <translation>
            <numerusform>%n archivo ya estaba</numerusform>
            <numerusform>%n archivos ya estaban</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n already there</source>
        <translation>
            <numerusform>%n ya estaba</numerusform>
            <numerusform>%n ya estaban</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) failed</source>
        <translation>
            <numerusform>%n archivo falló</numerusform>
            <numerusform>%n archivos fallaron</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n falló</numerusform>
            <numerusform>%n fallaron</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) stopped</source>
        <translation>
            <numerusform>%n archivo detenido</numerusform>
            <numerusform>%n archivos detenidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n detenido</numerusform>
            <numerusform>%n detenidos</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was transferred</source>
        <translation>No se transfirió nada</translation>
    </message>
    <message numerus="yes">
        <source>No player is attached: %n file(s) not taken.</source>
        <translation>
            <numerusform>No hay ningún reproductor conectado: %n archivo no aceptado.</numerusform>
            <numerusform>No hay ningún reproductor conectado: %n archivos no aceptados.</numerusform>
        </translation>
    </message>
    <message>
        <source>There is no music in the folder %1.</source>
        <translation>No hay música en la carpeta %1.</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>escribiendo</translation>
    </message>
    <message>
        <source>copying</source>
        <translation>copiando</translation>
    </message>
    <message>
        <source>copying %1</source>
        <translation>copiando %1</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files did not reach the player:</source>
        <translation>
            <numerusform>%n archivo no llegó al reproductor:</numerusform>
            <numerusform>%n archivos no llegaron al reproductor:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the folders were not music and were skipped.</source>
        <translation>
            <numerusform>%n archivo de las carpetas no era música y se omitió.</numerusform>
            <numerusform>%n archivos de las carpetas no eran música y se omitieron.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UiText</name>
    <message>
        <source>Ogg Vorbis encoder is not found. Please install GStreamer&apos;s Vorbis and Ogg plugins (package gstreamer1.0-plugins-base).</source>
        <translation>No se encuentra el codificador Ogg Vorbis. Instale los complementos Vorbis y Ogg de GStreamer (paquete gstreamer1.0-plugins-base).</translation>
    </message>
    <message>
        <source>List of files that are currently in the device</source>
        <translation>Lista de los archivos que hay en el dispositivo</translation>
    </message>
    <message>
        <source>Drag new music files here. They will be automatically converted to .ogg format.</source>
        <translation>Arrastre aquí su música. Se convertirá automáticamente a .ogg.</translation>
    </message>
    <message>
        <source>free.</source>
        <translation>libre.</translation>
    </message>
    <message>
        <source>Files currently in player memory</source>
        <translation>Archivos en la memoria del reproductor</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Playable file</source>
        <translation>Archivo reproducible</translation>
    </message>
    <message>
        <source>Conversion needed</source>
        <translation>Requiere conversión</translation>
    </message>
    <message>
        <source>Non-music file</source>
        <translation>Archivo no musical</translation>
    </message>
    <message>
        <source>Adding </source>
        <translation>Añadiendo </translation>
    </message>
    <message>
        <source>Copying music file to device and converting to Ogg Vorbis...</source>
        <translation>Copiando la música al dispositivo y convirtiéndola a Ogg Vorbis...</translation>
    </message>
    <message>
        <source>Please attach the player to USB.</source>
        <translation>Conecte el reproductor por USB.</translation>
    </message>
    <message>
        <source>If the player is already attached, detach it first.</source>
        <translation>Si el reproductor ya está conectado, desconéctelo primero.</translation>
    </message>
</context>
</TS>
