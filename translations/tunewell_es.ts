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
        <source>Quality</source>
        <translation>Calidad</translation>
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
