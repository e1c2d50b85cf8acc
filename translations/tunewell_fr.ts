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
    <message>
        <source>&apos;%1&apos;: no such file or folder.</source>
        <translation>&apos;%1&apos; : aucun fichier ou dossier de ce nom.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file on this computer: only local files and folders can be put on the player.</source>
        <translation>&apos;%1&apos; n&apos;est pas un fichier de cet ordinateur : seuls les fichiers et dossiers locaux peuvent être mis sur le baladeur.</translation>
    </message>
</context>
<context>
    <name>DeviceListing</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>The player refused the change</source>
        <translation>Le baladeur a refusé la modification</translation>
    </message>
    <message>
        <source>Could not delete %1.</source>
        <translation>Impossible de supprimer %1.</translation>
    </message>
    <message numerus="yes">
        <source>Could not delete %n file(s).</source>
        <translation>
            <numerusform>Impossible de supprimer %n fichier.</numerusform>
            <numerusform>Impossible de supprimer %n fichiers.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GstGraph</name>
    <message>
        <source>No audio output device was found: nothing can be heard.</source>
        <translation>Aucune sortie audio n&apos;a été trouvée : rien ne peut être entendu.</translation>
    </message>
</context>
<context>
    <name>MediaJob</name>
    <message>
        <source>%1: There is no decoder installed for this kind of file in your system.</source>
        <translation>%1 : aucun décodeur pour ce type de fichier n&apos;est installé sur votre système.</translation>
    </message>
    <message>
        <source>%1K done...</source>
        <translation>%1 Ko faits...</translation>
    </message>
    <message>
        <source>Playing file %1...</source>
        <translation>Lecture du fichier %1...</translation>
    </message>
    <message>
        <source>Press [OK] to stop.</source>
        <translation>Appuyez sur [OK] pour arrêter.</translation>
    </message>
</context>
<context>
    <name>MediaRun</name>
    <message>
        <source>%1K</source>
        <translation>%1 Ko</translation>
    </message>
</context>
<context>
    <name>MessageListBox</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>Playlists</name>
    <message>
        <source>The playlist %1 could not be read.</source>
        <translation>La liste de lecture %1 n&apos;a pas pu être lue.</translation>
    </message>
    <message numerus="yes">
        <source>Not found: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Introuvable : %n fichier cité dans %1.</numerusform>
            <numerusform>Introuvables : %n fichiers cités dans %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not music: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Ignoré, pas de la musique : %n fichier cité dans %1.</numerusform>
            <numerusform>Ignorés, pas de la musique : %n fichiers cités dans %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, not files: %n web address line(s) in %1.</source>
        <translation>
            <numerusform>Ignorée, pas un fichier : %n ligne d&apos;adresse web dans %1.</numerusform>
            <numerusform>Ignorées, pas des fichiers : %n lignes d&apos;adresse web dans %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, unreadable: %n line(s) of %1.</source>
        <translation>
            <numerusform>Ignorée, illisible : %n ligne de %1.</numerusform>
            <numerusform>Ignorées, illisibles : %n lignes de %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Left out, beyond the first %2: %n file(s) named in %1.</source>
        <translation>
            <numerusform>Ignoré, au-delà des %2 premiers : %n fichier cité dans %1.</numerusform>
            <numerusform>Ignorés, au-delà des %2 premiers : %n fichiers cités dans %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>The playlist %1 could not be written to the player: %2</source>
        <translation>La liste de lecture %1 n&apos;a pas pu être écrite sur le baladeur : %2</translation>
    </message>
</context>
<context>
    <name>QueueRows</name>
    <message>
        <source>Queue</source>
        <translation>File d&apos;attente</translation>
    </message>
    <message>
        <source>Queued...</source>
        <translation>En attente...</translation>
    </message>
    <message>
        <source>Transcoding...</source>
        <translation>Conversion...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Ignoré</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Waiting: the file is still being written</source>
        <translation>En attente : le fichier est encore en cours d'écriture</translation>
    </message>
</context>
<context>
    <name>RemovalText</name>
    <message>
        <source>Safely remove</source>
        <translation>Retirer en toute sécurité</translation>
    </message>
    <message>
        <source>The player will be removed when the transfer ends.</source>
        <translation>Le baladeur sera retiré à la fin du transfert.</translation>
    </message>
    <message>
        <source>Waiting for the transfer...</source>
        <translation>En attente de la fin du transfert...</translation>
    </message>
    <message>
        <source>Removing the player...</source>
        <translation>Retrait du baladeur...</translation>
    </message>
    <message>
        <source>Writing its data and unmounting it.</source>
        <translation>Écriture de ses données et démontage.</translation>
    </message>
    <message>
        <source>The player can be unplugged now.</source>
        <translation>Le baladeur peut maintenant être débranché.</translation>
    </message>
    <message>
        <source>It was removed safely.</source>
        <translation>Il a été retiré en toute sécurité.</translation>
    </message>
    <message>
        <source>All data is written to the player.</source>
        <translation>Toutes les données sont écrites sur le baladeur.</translation>
    </message>
    <message>
        <source>It is a folder, not a drive: there is nothing to remove.</source>
        <translation>C&apos;est un dossier, pas un lecteur : il n&apos;y a rien à retirer.</translation>
    </message>
    <message>
        <source>The system does not let Tunewell remove this drive.</source>
        <translation>Le système ne permet pas à Tunewell de retirer ce lecteur.</translation>
    </message>
    <message>
        <source>The player was not removed:</source>
        <translation>Le baladeur n&apos;a pas été retiré :</translation>
    </message>
    <message>
        <source>another program is using the player</source>
        <translation>un autre programme utilise le baladeur</translation>
    </message>
    <message>
        <source>you are not allowed to remove it</source>
        <translation>vous n&apos;avez pas le droit de le retirer</translation>
    </message>
    <message>
        <source>the disk service udisks2 is not running (the data is written)</source>
        <translation>le service de disques udisks2 n&apos;est pas lancé (les données sont écrites)</translation>
    </message>
    <message>
        <source>the system could not remove it (the data is written)</source>
        <translation>le système n&apos;a pas pu le retirer (les données sont écrites)</translation>
    </message>
    <message>
        <source>its data could not be written</source>
        <translation>ses données n&apos;ont pas pu être écrites</translation>
    </message>
    <message>
        <source>no player is attached</source>
        <translation>aucun baladeur n&apos;est branché</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 est illisible</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>%1 is open to other users</source>
        <translation>%1 est accessible aux autres utilisateurs</translation>
    </message>
    <message>
        <source>%1 can be changed by other users</source>
        <translation>%1 peut être modifié par d&apos;autres utilisateurs</translation>
    </message>
    <message>
        <source>%1 is not an absolute folder</source>
        <translation>%1 n&apos;est pas un chemin de dossier absolu</translation>
    </message>
    <message>
        <source>no home folder</source>
        <translation>aucun dossier personnel</translation>
    </message>
    <message>
        <source>Tunewell: no private folder for the single-instance lock (%1); running without it.</source>
        <translation>Tunewell : aucun dossier privé pour le verrou d&apos;instance unique (%1) ; fonctionnement sans verrou.</translation>
    </message>
    <message>
        <source>Tunewell: cannot listen on %1 yet; trying again.</source>
        <translation>Tunewell : impossible d&apos;écouter sur %1 pour l&apos;instant ; nouvel essai.</translation>
    </message>
    <message>
        <source>Tunewell: cannot use the lock %1; running without it.</source>
        <translation>Tunewell : impossible d&apos;utiliser le verrou %1 ; fonctionnement sans verrou.</translation>
    </message>
    <message>
        <source>Tunewell is busy; waiting for it to take the files...</source>
        <translation>Tunewell est occupé ; attente de la prise des fichiers...</translation>
    </message>
    <message>
        <source>the running Tunewell does not take removal requests</source>
        <translation>le Tunewell en cours n&apos;accepte pas les demandes de retrait</translation>
    </message>
    <message>
        <source>Tunewell: the running instance ended without taking the files.</source>
        <translation>Tunewell : l&apos;instance en cours s&apos;est terminée sans prendre les fichiers.</translation>
    </message>
    <message>
        <source>Tunewell: no player is attached; the files were not taken.</source>
        <translation>Tunewell : aucun baladeur n&apos;est branché ; les fichiers n&apos;ont pas été pris.</translation>
    </message>
    <message>
        <source>Tunewell: the running instance refused the files: a path it can never take.</source>
        <translation>Tunewell : l&apos;instance en cours a refusé les fichiers : un chemin qu&apos;elle ne peut jamais prendre.</translation>
    </message>
</context>
<context>
    <name>StatusPanel</name>
    <message>
        <source>%1 MB %2</source>
        <translation>%1 Mo %2</translation>
    </message>
    <message>
        <source>%1 KB %2</source>
        <translation>%1 Ko %2</translation>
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
    <message>
        <source>Files currently in the player memory</source>
        <translation>Fichiers dans la mémoire du baladeur</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>TStatusText</name>
    <message>
        <source>%1: %2 KB %3</source>
        <translation>%1 : %2 Ko %3</translation>
    </message>
    <message>
        <source>%1: %2 MB %3</source>
        <translation>%1 : %2 Mo %3</translation>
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
    <message>
        <source>Tunewell - Looking for player...</source>
        <translation>Tunewell - Recherche du baladeur...</translation>
    </message>
    <message>
        <source>Tunewell - Looking for player</source>
        <translation>Tunewell - Recherche du baladeur</translation>
    </message>
    <message>
        <source>Debug Console</source>
        <translation>Console de débogage</translation>
    </message>
    <message>
        <source>Tunewell - Drag and Drop Music to your Device!</source>
        <translation>Tunewell - Glissez-déposez votre musique vers l&apos;appareil !</translation>
    </message>
    <message>
        <source>Click to select drive manually:</source>
        <translation>Choisir le lecteur :</translation>
    </message>
    <message>
        <source>Small, Fast</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualité :</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Show Debugging Info</source>
        <translation>Infos de débogage</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Convert (keep originals)</source>
        <translation>Convertir (garder les originaux)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Quality %1, about %2 kbit/s</source>
        <translation>Qualité %1, environ %2 kbit/s</translation>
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
    <name>TransferFailure</name>
    <message>
        <source>Player is full</source>
        <translation>Baladeur plein</translation>
    </message>
    <message>
        <source>Player is read-only</source>
        <translation>Baladeur en lecture seule</translation>
    </message>
    <message>
        <source>The player&apos;s main folder is full</source>
        <translation>Le dossier principal du baladeur est plein</translation>
    </message>
    <message>
        <source>Player was removed</source>
        <translation>Baladeur retiré</translation>
    </message>
    <message>
        <source>Already on the player</source>
        <translation>Déjà sur le baladeur</translation>
    </message>
    <message>
        <source>Not an audio file</source>
        <translation>Pas un fichier audio</translation>
    </message>
    <message>
        <source>Damaged or unreadable file</source>
        <translation>Fichier endommagé ou illisible</translation>
    </message>
    <message>
        <source>Could not be read</source>
        <translation>Lecture impossible</translation>
    </message>
    <message>
        <source>Name not allowed on the player</source>
        <translation>Nom interdit sur le baladeur</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>The file changed while it was copied</source>
        <translation>Le fichier a changé pendant la copie</translation>
    </message>
    <message>
        <source>The file changed while it was converted</source>
        <translation>Le fichier a changé pendant la conversion</translation>
    </message>
    <message>
        <source>The player&apos;s folder was moved meanwhile</source>
        <translation>Le dossier du baladeur a été déplacé entre-temps</translation>
    </message>
    <message>
        <source>Could not be converted</source>
        <translation>Conversion impossible</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Not copied: its song did not reach the player</source>
        <translation>Non copié : sa chanson n&apos;est pas arrivée sur le baladeur</translation>
    </message>
    <message>
        <source>The file is still being written</source>
        <translation>Le fichier est encore en cours d'écriture</translation>
    </message>
</context>
<context>
    <name>TransferRun</name>
    <message>
        <source>%1K</source>
        <translation>%1 Ko</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) on the player</source>
        <translation>
            <numerusform>%n fichier sur le baladeur</numerusform>
            <numerusform>%n fichiers sur le baladeur</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) already there</source>
        <translation>
            <numerusform>%n fichier déjà présent</numerusform>
            <numerusform>%n fichiers déjà présents</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n already there</source>
        <translation>
            <numerusform>%n déjà présent</numerusform>
            <numerusform>%n déjà présents</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) failed</source>
        <translation>
            <numerusform>%n fichier en échec</numerusform>
            <numerusform>%n fichiers en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) stopped</source>
        <translation>
            <numerusform>%n fichier arrêté</numerusform>
            <numerusform>%n fichiers arrêtés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n arrêté</numerusform>
            <numerusform>%n arrêtés</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was transferred</source>
        <translation>Rien n&apos;a été transféré</translation>
    </message>
    <message numerus="yes">
        <source>No player is attached: %n file(s) not taken.</source>
        <translation>
            <numerusform>Aucun baladeur branché : %n fichier non pris.</numerusform>
            <numerusform>Aucun baladeur branché : %n fichiers non pris.</numerusform>
        </translation>
    </message>
    <message>
        <source>There is no music in the folder %1.</source>
        <translation>Il n&apos;y a pas de musique dans le dossier %1.</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>écriture</translation>
    </message>
    <message>
        <source>copying</source>
        <translation>copie</translation>
    </message>
    <message>
        <source>copying %1</source>
        <translation>copie %1</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files did not reach the player:</source>
        <translation>
            <numerusform>%n fichier n&apos;a pas atteint le baladeur :</numerusform>
            <numerusform>%n fichiers n&apos;ont pas atteint le baladeur :</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the folders were not music and were skipped.</source>
        <translation>
            <numerusform>%n fichier des dossiers n&apos;était pas de la musique et a été ignoré.</numerusform>
            <numerusform>%n fichiers des dossiers n&apos;étaient pas de la musique et ont été ignorés.</numerusform>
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
