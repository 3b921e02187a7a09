<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BmpReader</name>
    <message>
        <source>Not a BMP file.</source>
        <translation>Keine BMP-Datei.</translation>
    </message>
    <message>
        <source>The BMP file is truncated.</source>
        <translation>Die BMP-Datei ist unvollständig.</translation>
    </message>
    <message>
        <source>The BMP file has an unsupported header size.</source>
        <translation>Die BMP-Datei hat eine nicht unterstützte Kopfgröße.</translation>
    </message>
    <message>
        <source>The BMP image has a zero or negative width.</source>
        <translation>Das BMP-Bild hat eine Breite von null oder eine negative Breite.</translation>
    </message>
    <message>
        <source>The BMP image has a zero height.</source>
        <translation>Das BMP-Bild hat eine Höhe von null.</translation>
    </message>
    <message>
        <source>The BMP file has a bad number of colour planes.</source>
        <translation>Die BMP-Datei hat eine ungültige Anzahl von Farbebenen.</translation>
    </message>
    <message>
        <source>The BMP file has an unsupported number of bits per pixel.</source>
        <translation>Die BMP-Datei hat eine nicht unterstützte Farbtiefe (Bit pro Pixel).</translation>
    </message>
    <message>
        <source>The BMP file uses an unsupported compression method.</source>
        <translation>Die BMP-Datei verwendet ein nicht unterstütztes Komprimierungsverfahren.</translation>
    </message>
    <message>
        <source>The BMP compression method does not suit its bits per pixel.</source>
        <translation>Das Komprimierungsverfahren der BMP-Datei passt nicht zu ihrer Farbtiefe.</translation>
    </message>
    <message>
        <source>The BMP file is compressed but stored top-down.</source>
        <translation>Die BMP-Datei ist komprimiert, aber von oben nach unten gespeichert.</translation>
    </message>
    <message>
        <source>The BMP file gives an impossible resolution.</source>
        <translation>Die BMP-Datei gibt eine unmögliche Auflösung an.</translation>
    </message>
    <message>
        <source>The BMP image is too large.</source>
        <translation>Das BMP-Bild ist zu groß.</translation>
    </message>
    <message>
        <source>The BMP image is too large for its compressed data.</source>
        <translation>Das BMP-Bild ist zu groß für seine komprimierten Daten.</translation>
    </message>
    <message>
        <source>The BMP colour masks are invalid.</source>
        <translation>Die Farbmasken der BMP-Datei sind ungültig.</translation>
    </message>
    <message>
        <source>The BMP pixel data offset is impossible.</source>
        <translation>Der Versatz der Pixeldaten in der BMP-Datei ist unmöglich.</translation>
    </message>
    <message>
        <source>The BMP colour table is too large.</source>
        <translation>Die Farbtabelle der BMP-Datei ist zu groß.</translation>
    </message>
    <message>
        <source>The BMP colour table overlaps the pixel data.</source>
        <translation>Die Farbtabelle der BMP-Datei überlappt die Pixeldaten.</translation>
    </message>
    <message>
        <source>The BMP pixel data size does not fit in the file.</source>
        <translation>Die Größe der Pixeldaten passt nicht in die BMP-Datei.</translation>
    </message>
    <message>
        <source>The BMP run-length data goes outside the image.</source>
        <translation>Die lauflängenkodierten Daten der BMP-Datei reichen über das Bild hinaus.</translation>
    </message>
    <message>
        <source>The BMP pixel data refers to a colour that is not in the colour table.</source>
        <translation>Die Pixeldaten der BMP-Datei verweisen auf eine Farbe, die nicht in der Farbtabelle steht.</translation>
    </message>
    <message>
        <source>The BMP file is too large.</source>
        <translation>Die BMP-Datei ist zu groß.</translation>
    </message>
    <message>
        <source>Cannot read file &apos;%1&apos;: %2.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden: %2.</translation>
    </message>
</context>
<context>
    <name>ConvertMode</name>
    <message>
        <source>Contain: the whole picture</source>
        <translation>Einpassen: das ganze Bild</translation>
    </message>
    <message>
        <source>Cover: fill, cropping the edges</source>
        <translation>Füllen: Ränder werden abgeschnitten</translation>
    </message>
    <message>
        <source>Stretch: fill, changing the shape</source>
        <translation>Strecken: füllen, Seitenverhältnis ändert sich</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Floyd-Steinberg</source>
        <translation>Floyd-Steinberg</translation>
    </message>
    <message>
        <source>Atkinson</source>
        <translation>Atkinson</translation>
    </message>
    <message>
        <source>Ordered</source>
        <translation>Geordnet</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>Line</name>
    <message>
        <source>%1 leads to %2, a built-in serial port: only adapters that are plugged in get the logo</source>
        <translation>%1 führt zu %2, einer eingebauten seriellen Schnittstelle: Nur eingesteckte Adapter bekommen das Logo</translation>
    </message>
    <message>
        <source>%1 is a file, not a serial device: nothing is sent to it</source>
        <translation>%1 ist eine Datei, kein serielles Gerät: Es wird nichts dorthin gesendet</translation>
    </message>
    <message>
        <source>%1 is a folder, not a serial device: nothing is sent to it</source>
        <translation>%1 ist ein Ordner, kein serielles Gerät: Es wird nichts dorthin gesendet</translation>
    </message>
    <message>
        <source>%1 is not a serial device: nothing is sent to it</source>
        <translation>%1 ist kein serielles Gerät: Es wird nichts dorthin gesendet</translation>
    </message>
    <message>
        <source>cannot write the log %1: %2</source>
        <translation>Das Protokoll %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 is no log of a production line: it does not start with &quot;%2&quot;, and it is left as it is</source>
        <translation>%1 ist kein Protokoll einer Fertigungsstraße: Die Datei beginnt nicht mit „%2“ und bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>%1 leads to %2, as %3 does, which is plugged in already: the adapter gets the logo once</source>
        <translation>%1 führt zu %2, wie %3, das schon eingesteckt ist: Der Adapter bekommt das Logo nur einmal</translation>
    </message>
</context>
<context>
    <name>LogoDocument</name>
    <message>
        <source>Untitled.bmp</source>
        <translation>Unbenannt.bmp</translation>
    </message>
</context>
<context>
    <name>LogoRule</name>
    <message>
        <source>The file has %1 bit per pixel; a logo file has %2 (16 colours).</source>
        <translation>Die Datei hat %1 Bit pro Pixel; eine Logodatei hat %2 (16 Farben).</translation>
    </message>
    <message>
        <source>The file has %1 bits per pixel; a logo file has %2 (16 colours).</source>
        <translation>Die Datei hat %1 Bit pro Pixel; eine Logodatei hat %2 (16 Farben).</translation>
    </message>
    <message>
        <source>The picture is %1 pixels high; a logo is %2.</source>
        <translation>Das Bild ist %1 Pixel hoch; ein Logo ist %2 Pixel hoch.</translation>
    </message>
    <message>
        <source>The picture is %1 pixels wide; a logo is %2.</source>
        <translation>Das Bild ist %1 Pixel breit; ein Logo ist %2 Pixel breit.</translation>
    </message>
</context>
<context>
    <name>OpenAdvice</name>
    <message>
        <source>%1: %2; only its owner &apos;%3&apos; may open it</source>
        <translation>%1: %2; nur der Eigentümer „%3“ darf sie öffnen</translation>
    </message>
    <message>
        <source>Ask the administrator to give a group read and write access to it (a udev rule with GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;).</source>
        <translation>Bitten Sie den Administrator, einer Gruppe Lese- und Schreibzugriff darauf zu geben (eine udev-Regel mit GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;).</translation>
    </message>
    <message>
        <source>%1: %2; it belongs to the group &apos;%3&apos;, which you are not a member of</source>
        <translation>%1: %2; sie gehört der Gruppe „%3“, in der Sie nicht Mitglied sind</translation>
    </message>
    <message>
        <source>Add yourself to the group with &apos;sudo usermod -aG %1 $USER&apos;, then log out and in again.</source>
        <translation>Treten Sie der Gruppe mit „sudo usermod -aG %1 $USER“ bei, und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Ask the administrator of this computer for read and write access to %1.</source>
        <translation>Bitten Sie den Administrator dieses Computers um Lese- und Schreibzugriff auf %1.</translation>
    </message>
    <message>
        <source>%1: %2; another program holds the port</source>
        <translation>%1: %2; ein anderes Programm belegt die Schnittstelle</translation>
    </message>
    <message>
        <source>Close the other program. On desktops ModemManager probes new serial devices for a few seconds after they are plugged in: wait and try again, or stop it with &apos;sudo systemctl stop ModemManager&apos;.</source>
        <translation>Beenden Sie das andere Programm. Auf Desktops prüft ModemManager neue serielle Geräte einige Sekunden lang, nachdem sie eingesteckt wurden: Warten Sie und versuchen Sie es erneut, oder beenden Sie ihn mit „sudo systemctl stop ModemManager“.</translation>
    </message>
    <message>
        <source>%1: %2; the cable is not plugged in, or the device has another name</source>
        <translation>%1: %2; das Kabel ist nicht eingesteckt, oder das Gerät hat einen anderen Namen</translation>
    </message>
    <message>
        <source>Plug the cable in, or run &apos;zedovude-cli ports&apos; to see the serial ports this machine has.</source>
        <translation>Stecken Sie das Kabel ein, oder rufen Sie „zedovude-cli ports“ auf, um die seriellen Schnittstellen dieses Computers zu sehen.</translation>
    </message>
    <message>
        <source>%1: %2; no serial hardware answers behind this device</source>
        <translation>%1: %2; hinter diesem Gerät antwortet keine serielle Hardware</translation>
    </message>
    <message>
        <source>Choose another port: run &apos;zedovude-cli ports&apos; to see the serial ports this machine has.</source>
        <translation>Wählen Sie eine andere Schnittstelle: Rufen Sie „zedovude-cli ports“ auf, um die seriellen Schnittstellen dieses Computers zu sehen.</translation>
    </message>
    <message>
        <source>Plug the cable in, or choose another device for the port in the COM ports menu, which lists the serial ports this machine has.</source>
        <translation>Stecken Sie das Kabel ein, oder wählen Sie im Menü COM-Schnittstellen ein anderes Gerät für die Schnittstelle; es zeigt die seriellen Schnittstellen dieses Computers.</translation>
    </message>
    <message>
        <source>Choose another port in the COM ports menu, which lists the serial ports this machine has.</source>
        <translation>Wählen Sie im Menü COM-Schnittstellen eine andere Schnittstelle; es zeigt die seriellen Schnittstellen dieses Computers.</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>%1: the picture declares %2 x %3 pixels at 16 bits a sample; this format is decoded whole, and at most 100 million pixels (400 MB) are</source>
        <translation>%1: Das Bild gibt %2 x %3 Pixel mit 16 Bit je Kanal an; dieses Format wird vollständig dekodiert, und zwar höchstens 100 Millionen Pixel (400 MB)</translation>
    </message>
    <message>
        <source>%1: the picture declares %2 x %3 pixels; this format is decoded whole, and at most 100 million pixels (400 MB) are</source>
        <translation>%1: Das Bild gibt %2 x %3 Pixel an; dieses Format wird vollständig dekodiert, und zwar höchstens 100 Millionen Pixel (400 MB)</translation>
    </message>
    <message>
        <source>%1: the SVG picture has no usable size (its width or height is zero, negative or too small)</source>
        <translation>%1: Das SVG-Bild hat keine verwendbare Größe (seine Breite oder Höhe ist null, negativ oder zu klein)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The picture is damaged: only the bottom %1 % could be read.</source>
        <translation>Das Bild ist beschädigt: Nur die unteren %1 % konnten gelesen werden.</translation>
    </message>
    <message>
        <source>The picture is damaged: only the top %1 % could be read.</source>
        <translation>Das Bild ist beschädigt: Nur die oberen %1 % konnten gelesen werden.</translation>
    </message>
    <message>
        <source>%1: Unsupported image format</source>
        <translation>%1: Nicht unterstütztes Bildformat</translation>
    </message>
    <message>
        <source>%1: The picture is damaged: only the bottom 0 % could be read.</source>
        <translation>%1: Das Bild ist beschädigt: Nur die unteren 0 % konnten gelesen werden.</translation>
    </message>
    <message>
        <source>%1: The picture is damaged: only the top 0 % could be read.</source>
        <translation>%1: Das Bild ist beschädigt: Nur die oberen 0 % konnten gelesen werden.</translation>
    </message>
    <message>
        <source>%1: the picture is damaged and none of it could be read</source>
        <translation>%1: Das Bild ist beschädigt, nichts davon konnte gelesen werden</translation>
    </message>
    <message>
        <source>%1: the file is larger than %2 MB, more than any picture this program reads</source>
        <translation>%1: Die Datei ist größer als %2 MB und damit größer als jedes Bild, das dieses Programm liest</translation>
    </message>
    <message>
        <source>%1: the file is empty</source>
        <translation>%1: Die Datei ist leer</translation>
    </message>
    <message>
        <source>%1: is a folder, not a picture</source>
        <translation>%1: Dies ist ein Ordner, kein Bild</translation>
    </message>
    <message>
        <source>%1: is not a regular file (a pipe, a device or a socket), so it cannot be a picture</source>
        <translation>%1: Dies ist keine gewöhnliche Datei (sondern eine Pipe, ein Gerät oder ein Socket) und kann daher kein Bild sein</translation>
    </message>
    <message>
        <source>%1: the picture unpacks to more than %2 MB of SVG text, more than any logo needs</source>
        <translation>%1: Das Bild entpackt sich zu mehr als %2 MB SVG-Text, mehr als ein Logo je braucht</translation>
    </message>
    <message>
        <source>%1: the compressed picture cannot be unpacked</source>
        <translation>%1: Das komprimierte Bild kann nicht entpackt werden</translation>
    </message>
    <message>
        <source>%1: the compressed picture is damaged</source>
        <translation>%1: Das komprimierte Bild ist beschädigt</translation>
    </message>
    <message>
        <source>%1: the picture refers to another file (&quot;%2&quot;); only what it holds itself can be drawn</source>
        <translation>%1: Das Bild verweist auf eine andere Datei („%2“); nur was es selbst enthält, kann gezeichnet werden</translation>
    </message>
    <message>
        <source>%1: the picture nests SVG pictures more than %2 deep</source>
        <translation>%1: Das Bild verschachtelt SVG-Bilder mehr als %2 Ebenen tief</translation>
    </message>
    <message>
        <source>%1: the SVG text is not well-formed: %2 (line %3)</source>
        <translation>%1: Der SVG-Text ist nicht wohlgeformt: %2 (Zeile %3)</translation>
    </message>
    <message>
        <source>%1: decoding the picture needs more than %2 MB of memory, more than a picture may take</source>
        <translation>%1: Das Dekodieren des Bildes braucht mehr als %2 MB Speicher, mehr als ein Bild belegen darf</translation>
    </message>
    <message>
        <source>%1: the picture decoder answered in a form this program does not know; it may belong to another version</source>
        <translation>%1: Der Bilddekoder antwortete in einer Form, die dieses Programm nicht kennt; er gehört vielleicht zu einer anderen Version</translation>
    </message>
    <message>
        <source>%1: the picture is a progressive JPEG of %2 x %3 pixels; decoding one holds all of it, about %4 MB, however small it is shown, and at most %5 MB are</source>
        <translation>%1: Das Bild ist ein progressives JPEG von %2 x %3 Pixeln; beim Dekodieren wird es ganz gehalten, etwa %4 MB, wie klein es auch gezeigt wird, und höchstens %5 MB sind erlaubt</translation>
    </message>
    <message>
        <source>%1: the picture declares %2 x %3 pixels; at most 100 million pixels are decoded, even reduced</source>
        <translation>%1: Das Bild gibt %2 x %3 Pixel an; höchstens 100 Millionen Pixel werden dekodiert, auch verkleinert</translation>
    </message>
    <message>
        <source>%1: the SVG picture declares a width of %2 pixels, more than the %3 an SVG may have</source>
        <translation>%1: Das SVG-Bild gibt eine Breite von %2 Pixeln an, mehr als die %3, die ein SVG haben darf</translation>
    </message>
    <message>
        <source>%1: the SVG picture declares a height of %2 pixels, more than the %3 an SVG may have</source>
        <translation>%1: Das SVG-Bild gibt eine Höhe von %2 Pixeln an, mehr als die %3, die ein SVG haben darf</translation>
    </message>
    <message>
        <source>%1: the SVG picture is %2 x %3 pixels, too thin to draw: its %4 side would be less than a pixel</source>
        <translation>%1: Das SVG-Bild ist %2 x %3 Pixel groß, zu dünn zum Zeichnen: seine Seite (%4) wäre kleiner als ein Pixel</translation>
    </message>
    <message>
        <source>%1: reading the picture was stopped</source>
        <translation>%1: Das Lesen des Bildes wurde abgebrochen</translation>
    </message>
    <message>
        <source>%1: decoding the picture took longer than %2 s, so it was stopped; it is too complex to draw</source>
        <translation>%1: Das Dekodieren des Bildes dauerte länger als %2 s und wurde abgebrochen; das Bild ist zu aufwendig zum Zeichnen</translation>
    </message>
    <message>
        <source>%1: decoding the picture took more than %2 s of processor time, so it was stopped; it is too complex to draw</source>
        <translation>%1: Das Dekodieren des Bildes brauchte mehr als %2 s Rechenzeit und wurde abgebrochen; das Bild ist zu aufwendig zum Zeichnen</translation>
    </message>
    <message>
        <source>%1: decoding the picture tried to reach outside it (a system call no picture needs), so it was stopped</source>
        <translation>%1: Das Dekodieren des Bildes versuchte, über das Bild hinauszugreifen (ein Systemaufruf, den kein Bild braucht), und wurde abgebrochen</translation>
    </message>
    <message>
        <source>%1: the picture&apos;s decoder crashed on its data (signal %2); the picture is damaged or made to harm</source>
        <translation>%1: Der Bilddekoder ist an den Daten abgestürzt (Signal %2); das Bild ist beschädigt oder zum Schaden gemacht</translation>
    </message>
    <message>
        <source>%1: the picture decoder ended without an answer (exit status %2)</source>
        <translation>%1: Der Bilddekoder endete ohne Antwort (Exit-Status %2)</translation>
    </message>
    <message>
        <source>%1: the picture decoder %2 could not be started: %3</source>
        <translation>%1: Der Bilddekoder %2 konnte nicht gestartet werden: %3</translation>
    </message>
    <message>
        <source>%1: the picture decoder (libexec/zedovude/zedovude-decode) is not installed beside this program</source>
        <translation>%1: Der Bilddekoder (libexec/zedovude/zedovude-decode) ist nicht neben diesem Programm installiert</translation>
    </message>
    <message>
        <source>%1: the picture decoder declined the picture</source>
        <translation>%1: Der Bilddekoder hat das Bild abgelehnt</translation>
    </message>
    <message>
        <source>This system&apos;s kernel offers neither Landlock nor seccomp: pictures are decoded within memory and time limits only, without a bar on opening files or making connections.</source>
        <translation>Der Kernel dieses Systems bietet weder Landlock noch seccomp: Bilder werden nur mit Speicher- und Zeitgrenzen dekodiert, ohne Sperre gegen das Öffnen von Dateien oder Verbindungen.</translation>
    </message>
    <message>
        <source>This system&apos;s kernel offers no Landlock: pictures are decoded without the kernel&apos;s bar on opening files (seccomp and the limits still hold).</source>
        <translation>Der Kernel dieses Systems bietet kein Landlock: Bilder werden ohne die Sperre des Kernels gegen das Öffnen von Dateien dekodiert (seccomp und die Grenzen gelten weiter).</translation>
    </message>
    <message>
        <source>This system&apos;s kernel offers no seccomp: pictures are decoded without the filter on system calls (Landlock and the limits still hold).</source>
        <translation>Der Kernel dieses Systems bietet kein seccomp: Bilder werden ohne den Filter für Systemaufrufe dekodiert (Landlock und die Grenzen gelten weiter).</translation>
    </message>
    <message>
        <source>%1: the picture refers to a style sheet (&quot;%2&quot;); only what it holds itself can be drawn</source>
        <translation>%1: Das Bild verweist auf ein Stylesheet („%2“); nur was es selbst enthält, kann gezeichnet werden</translation>
    </message>
    <message>
        <source>%1: The picture is damaged: the file ends before the picture does (it was cut short, or its data is corrupted).</source>
        <translation>%1: Das Bild ist beschädigt: Die Datei endet vor dem Bild (sie wurde abgeschnitten, oder ihre Daten sind verfälscht).</translation>
    </message>
    <message>
        <source>%1: the TGA picture is run-length coded, colour-mapped or grey; only uncompressed true-colour TGA pictures are read</source>
        <translation>%1: Das TGA-Bild ist lauflängenkodiert, hat eine Farbtabelle oder ist grau; gelesen werden nur unkomprimierte TGA-Bilder in Echtfarben</translation>
    </message>
    <message>
        <source>%1: the picture declares %2 x %3 pixels; a TGA picture is read up to 8192 x 8192</source>
        <translation>%1: Das Bild gibt %2 x %3 Pixel an; ein TGA-Bild wird bis 8192 x 8192 gelesen</translation>
    </message>
    <message>
        <source>%1: nothing came for %2 s, so reading it was given up</source>
        <translation>%1: %2 s lang kam nichts, daher wurde das Lesen aufgegeben</translation>
    </message>
    <message>
        <source>%1: the SVG picture nests its elements more than %2 deep, deeper than it can be drawn</source>
        <translation>%1: Das SVG-Bild schachtelt seine Elemente mehr als %2 tief, tiefer als es gezeichnet werden kann</translation>
    </message>
</context>
<context>
    <name>Ports</name>
    <message>
        <source>no device</source>
        <translation>kein Gerät</translation>
    </message>
    <message>
        <source>set by %1</source>
        <translation>festgelegt durch %1</translation>
    </message>
    <message>
        <source>no serial hardware found</source>
        <translation>keine serielle Hardware gefunden</translation>
    </message>
    <message>
        <source>built-in serial port</source>
        <translation>eingebaute serielle Schnittstelle</translation>
    </message>
    <message>
        <source>USB serial adapter</source>
        <translation>USB-Seriell-Adapter</translation>
    </message>
    <message>
        <source>chosen device</source>
        <translation>gewähltes Gerät</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Reading the picture</source>
        <translation>Das Bild wird gelesen</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>%1 wird gelesen...</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>ZedoVude for Ulo! - About</source>
        <translation>ZedoVude für Ulo! - Über</translation>
    </message>
    <message>
        <source>ZedoVude for Ulo!</source>
        <translation>ZedoVude für Ulo!</translation>
    </message>
    <message>
        <source>Copyright © 2026 Zedovude team</source>
        <translation>Copyright © 2026 Zedovude-Team</translation>
    </message>
    <message>
        <source>Zedovude team</source>
        <translation>Zedovude-Team</translation>
    </message>
    <message>
        <source>Zedovude contributors</source>
        <translation>Zedovude-Mitwirkende</translation>
    </message>
    <message>
        <source>Authors :</source>
        <translation>Autoren:</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sorry, there&apos;s no default viewer for this file type!</source>
        <translation>Für diesen Dateityp ist leider kein Standardprogramm eingerichtet!</translation>
    </message>
    <message>
        <source>An error occurred while spawning the viewer application!</source>
        <translation>Beim Starten des Anzeigeprogramms ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>TBatchWindow</name>
    <message>
        <source>Send to several phones</source>
        <translation>An mehrere Telefone senden</translation>
    </message>
    <message>
        <source>The logo goes to every checked port at the same time, one phone on each.</source>
        <translation>Das Logo geht gleichzeitig an jede angekreuzte Schnittstelle, an jeder ein Telefon.</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>COM</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>COM %1</source>
        <translation>COM %1</translation>
    </message>
    <message>
        <source>No serial ports found. A USB serial adapter shows up here once it is plugged in; open this window again then.</source>
        <translation>Keine seriellen Schnittstellen gefunden. Ein USB-Seriell-Adapter erscheint hier, sobald er eingesteckt ist; öffnen Sie dieses Fenster dann erneut.</translation>
    </message>
    <message>
        <source>No logo file open.</source>
        <translation>Keine Logodatei geöffnet.</translation>
    </message>
    <message>
        <source>Check the ports to send to.</source>
        <translation>Kreuzen Sie die Schnittstellen an, an die gesendet werden soll.</translation>
    </message>
    <message>
        <source>The logo is being sent; try again when it is done.</source>
        <translation>Das Logo wird gerade gesendet; versuchen Sie es danach erneut.</translation>
    </message>
    <message>
        <source>Sending the logo...</source>
        <translation>Das Logo wird gesendet...</translation>
    </message>
    <message>
        <source>%1 of %2 phones have the logo.</source>
        <translation>%1 von %2 Telefonen haben das Logo.</translation>
    </message>
    <message>
        <source>Send &amp;again</source>
        <translation>&amp;Erneut senden</translation>
    </message>
    <message>
        <source>Send to each phone as it is &amp;plugged in</source>
        <translation>An jedes Telefon senden, sobald es ein&amp;gesteckt wird</translation>
    </message>
    <message>
        <source>Keep a &amp;log of the phones in:</source>
        <translation>&amp;Protokoll der Telefone führen in:</translation>
    </message>
    <message>
        <source>C&amp;hoose...</source>
        <translation>A&amp;uswählen...</translation>
    </message>
    <message>
        <source>no file chosen</source>
        <translation>keine Datei gewählt</translation>
    </message>
    <message>
        <source>Log of the production line</source>
        <translation>Protokoll der Fertigungsstraße</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Cannot watch %1 for adapters: %2</source>
        <translation>%1 kann nicht auf Adapter überwacht werden: %2</translation>
    </message>
    <message>
        <source>Waiting for phones in %1: plug in their adapters one after another.</source>
        <translation>Warten auf Telefone in %1: Stecken Sie ihre Adapter nacheinander ein.</translation>
    </message>
    <message>
        <source>No more phones are taken; those under way go on.</source>
        <translation>Es werden keine weiteren Telefone angenommen; die laufenden werden fertig.</translation>
    </message>
    <message>
        <source>The line has stopped.</source>
        <translation>Die Fertigungsstraße ist angehalten.</translation>
    </message>
    <message>
        <source>The line takes no more phones.</source>
        <translation>Die Fertigungsstraße nimmt keine weiteren Telefone an.</translation>
    </message>
    <message>
        <source>Phones done: %1, failed: %2</source>
        <translation>Telefone fertig: %1, fehlgeschlagen: %2</translation>
    </message>
</context>
<context>
    <name>TComMenu</name>
    <message>
        <source>COM %1</source>
        <translation>COM %1</translation>
    </message>
    <message>
        <source>Set by ZEDOVUDE_COM%1: %2</source>
        <translation>Durch ZEDOVUDE_COM%1 festgelegt: %2</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Automatisch (%1)</translation>
    </message>
    <message>
        <source>Other device...</source>
        <translation>Anderes Gerät...</translation>
    </message>
    <message>
        <source>Device for COM %1</source>
        <translation>Gerät für COM %1</translation>
    </message>
    <message>
        <source>The device COM %1 stands for, for example /dev/ttyUSB0 or a simulator&apos;s /dev/pts/3:</source>
        <translation>Das Gerät, für das COM %1 steht, zum Beispiel /dev/ttyUSB0 oder /dev/pts/3 eines Simulators:</translation>
    </message>
    <message>
        <source>&amp;Device for COM %1</source>
        <translation>&amp;Gerät für COM %1</translation>
    </message>
</context>
<context>
    <name>TCropView</name>
    <message>
        <source>Drag the frame to move it, a corner or the wheel to size it, double-click to start again.
Keys: arrows move it (Shift: further), + and - size it.</source>
        <translation>Rahmen ziehen, um ihn zu verschieben; eine Ecke oder das Mausrad ändert seine Größe; Doppelklick setzt ihn zurück.
Tasten: Pfeiltasten verschieben ihn (Umschalt: weiter), + und - ändern seine Größe.</translation>
    </message>
</context>
<context>
    <name>TEditActions</name>
    <message>
        <source>&amp;Pencil</source>
        <translation>&amp;Stift</translation>
    </message>
    <message>
        <source>&amp;Line</source>
        <translation>&amp;Linie</translation>
    </message>
    <message>
        <source>&amp;Rectangle</source>
        <translation>&amp;Rechteck</translation>
    </message>
    <message>
        <source>&amp;Ellipse</source>
        <translation>&amp;Ellipse</translation>
    </message>
    <message>
        <source>&amp;Fill</source>
        <translation>&amp;Füllen</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Text</translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation>&amp;Auswahl</translation>
    </message>
    <message>
        <source>Pic&amp;k grey</source>
        <translation>Grau a&amp;ufnehmen</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Stift</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Invert Greys</source>
        <translation>Graustufen umkehren</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alles leeren</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Light grey</source>
        <translation>Hellgrau</translation>
    </message>
    <message>
        <source>Dark grey</source>
        <translation>Dunkelgrau</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles a&amp;uswählen</translation>
    </message>
    <message>
        <source>Cancel / D&amp;eselect</source>
        <translation>Abbrechen / Auswahl auf&amp;heben</translation>
    </message>
    <message>
        <source>Place the &amp;Floating Part</source>
        <translation>Schwebenden Teil &amp;platzieren</translation>
    </message>
    <message>
        <source>Flip &amp;Horizontally</source>
        <translation>&amp;Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Flip &amp;Vertically</source>
        <translation>&amp;Vertikal spiegeln</translation>
    </message>
    <message>
        <source>&amp;Invert Greys</source>
        <translation>Graustufen &amp;umkehren</translation>
    </message>
    <message>
        <source>C&amp;lear All</source>
        <translation>Alles &amp;leeren</translation>
    </message>
    <message>
        <source>Filled S&amp;hapes</source>
        <translation>&amp;Gefüllte Formen</translation>
    </message>
    <message>
        <source>S&amp;wap Left and Right Greys</source>
        <translation>Linkes und rechtes Grau &amp;vertauschen</translation>
    </message>
    <message>
        <source>Left Button: %1</source>
        <translation>Linke Maustaste: %1</translation>
    </message>
    <message>
        <source>Align &amp;Left</source>
        <translation>&amp;Linksbündig</translation>
    </message>
    <message>
        <source>&amp;Centre</source>
        <translation>&amp;Zentriert</translation>
    </message>
    <message>
        <source>Align &amp;Right</source>
        <translation>&amp;Rechtsbündig</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Fett</translation>
    </message>
    <message>
        <source>&amp;Fit to Width</source>
        <translation>An &amp;Breite anpassen</translation>
    </message>
    <message>
        <source>Fit to width: the largest size that fits on the logo (%1)</source>
        <translation>An Breite anpassen: die größte Schrift, die auf das Logo passt (%1)</translation>
    </message>
    <message>
        <source>Pixel &amp;Grid</source>
        <translation>Pixel&amp;raster</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>V&amp;erkleinern</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Te&amp;xt</source>
        <translation>Te&amp;xt</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>B&amp;ild</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederherstellen: %1</translation>
    </message>
</context>
<context>
    <name>TEditClipboard</name>
    <message>
        <source>The clipboard holds no picture to paste.</source>
        <translation>Die Zwischenablage enthält kein Bild zum Einfügen.</translation>
    </message>
    <message>
        <source>The pasted picture</source>
        <translation>Das eingefügte Bild</translation>
    </message>
</context>
<context>
    <name>TEditWindow</name>
    <message>
        <source>Greys (left and right button):</source>
        <translation>Graustufen (linke und rechte Maustaste):</translation>
    </message>
    <message>
        <source>Logo canvas</source>
        <translation>Logo-Zeichenfläche</translation>
    </message>
    <message>
        <source>Left and right buttons draw in their greys; X swaps them.</source>
        <translation>Linke und rechte Maustaste zeichnen in ihrem Grau; X vertauscht sie.</translation>
    </message>
    <message>
        <source>%1 tool, cursor at %2, %3</source>
        <translation>Werkzeug %1, Cursor bei %2, %3</translation>
    </message>
    <message>
        <source>%1[*] - Logo Editor</source>
        <translation>%1[*] - Logo-Editor</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>The logo is being sent to the phone; it can be changed again when the upload has ended.</source>
        <translation>Das Logo wird an das Telefon gesendet; es kann wieder geändert werden, wenn die Übertragung beendet ist.</translation>
    </message>
    <message>
        <source>The logo as the phone shows it</source>
        <translation>Das Logo, wie das Telefon es zeigt</translation>
    </message>
</context>
<context>
    <name>TFileCommands</name>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Import picture...</source>
        <translation>Bild &amp;importieren...</translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation>&amp;Liste leeren</translation>
    </message>
    <message>
        <source>Ready.</source>
        <translation>Bereit.</translation>
    </message>
    <message>
        <source>No logo file.</source>
        <translation>Keine Logodatei.</translation>
    </message>
    <message>
        <source>Invalid logo file.</source>
        <translation>Ungültige Logodatei.</translation>
    </message>
    <message>
        <source>Not while the logo is being sent to the phone.</source>
        <translation>Nicht möglich, während das Logo an das Telefon gesendet wird.</translation>
    </message>
    <message>
        <source>Cannot import the picture.</source>
        <translation>Das Bild kann nicht importiert werden.</translation>
    </message>
    <message>
        <source>%1 will open when the upload has ended.</source>
        <translation>%1 wird geöffnet, sobald die Übertragung beendet ist.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>ZedoVude for Ulo!</source>
        <translation>ZedoVude für Ulo!</translation>
    </message>
    <message>
        <source>No logo file.</source>
        <translation>Keine Logodatei.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;COM ports</source>
        <translation>&amp;COM-Schnittstellen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Send to phone</source>
        <translation>An Telefon &amp;senden</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;ZedoVude Help</source>
        <translation>&amp;ZedoVude-Hilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>COM 1</source>
        <translation>COM 1</translation>
    </message>
    <message>
        <source>COM 2</source>
        <translation>COM 2</translation>
    </message>
    <message>
        <source>COM 3</source>
        <translation>COM 3</translation>
    </message>
    <message>
        <source>COM 4</source>
        <translation>COM 4</translation>
    </message>
    <message>
        <source>No logo file</source>
        <translation>Keine Logodatei</translation>
    </message>
    <message>
        <source>&amp;Edit logo...</source>
        <translation>Logo be&amp;arbeiten...</translation>
    </message>
    <message>
        <source>&amp;Cancel upload</source>
        <translation>Übertragung abbre&amp;chen</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Send to phone</source>
        <translation>An Telefon senden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>The phone</source>
        <translation>Das Telefon</translation>
    </message>
    <message>
        <source>Logo as the phone shows it</source>
        <translation>Logo, wie das Telefon es zeigt</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>Fortschritt der Übertragung</translation>
    </message>
    <message>
        <source>Ready.</source>
        <translation>Bereit.</translation>
    </message>
    <message>
        <source>Logo as the phone shows it: %1</source>
        <translation>Logo, wie das Telefon es zeigt: %1</translation>
    </message>
    <message>
        <source>Send to se&amp;veral phones...</source>
        <translation>An &amp;mehrere Telefone senden...</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Open a logo file</source>
        <translation>Eine Logodatei öffnen</translation>
    </message>
    <message>
        <source>Send the logo to the phone on %1</source>
        <translation>Das Logo über %1 an das Telefon senden</translation>
    </message>
    <message>
        <source>Show the help</source>
        <translation>Die Hilfe anzeigen</translation>
    </message>
    <message>
        <source>COM %1 (%2)</source>
        <translation>COM %1 (%2)</translation>
    </message>
    <message>
        <source>Cancel (%1)</source>
        <translation>Abbrechen (%1)</translation>
    </message>
    <message>
        <source>Cancel upload</source>
        <translation>Übertragung abbrechen</translation>
    </message>
    <message>
        <source>Stop the upload and release the port</source>
        <translation>Die Übertragung beenden und die Schnittstelle freigeben</translation>
    </message>
    <message>
        <source>COM %1</source>
        <translation>COM %1</translation>
    </message>
    <message>
        <source>%1: no device</source>
        <translation>%1: kein Gerät</translation>
    </message>
</context>
<context>
    <name>TGreyPalette</name>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Light grey</source>
        <translation>Hellgrau</translation>
    </message>
    <message>
        <source>Dark grey</source>
        <translation>Dunkelgrau</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Left click: the left button&apos;s grey (1-4)
Right click: the right button&apos;s grey
X swaps them</source>
        <translation>Linksklick: Grau der linken Maustaste (1-4)
Rechtsklick: Grau der rechten Maustaste
X vertauscht sie</translation>
    </message>
</context>
<context>
    <name>TGreySwatch</name>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Left and right button</source>
        <translation>Linke und rechte Maustaste</translation>
    </message>
    <message>
        <source>Left button</source>
        <translation>Linke Maustaste</translation>
    </message>
    <message>
        <source>Right button</source>
        <translation>Rechte Maustaste</translation>
    </message>
</context>
<context>
    <name>TImportDialog</name>
    <message>
        <source>%1 (converted)</source>
        <translation>%1 (umgewandelt)</translation>
    </message>
    <message>
        <source>Import %1</source>
        <translation>%1 importieren</translation>
    </message>
    <message>
        <source>Picture with the part kept for the logo</source>
        <translation>Bild mit dem Ausschnitt für das Logo</translation>
    </message>
    <message>
        <source>Arrows move the frame, Shift for larger steps; plus and minus size it; double-click resets it</source>
        <translation>Pfeiltasten verschieben den Rahmen, mit Umschalt in größeren Schritten; Plus und Minus ändern seine Größe; Doppelklick setzt ihn zurück</translation>
    </message>
    <message>
        <source>Logo as the phone shows it</source>
        <translation>Logo, wie das Telefon es zeigt</translation>
    </message>
    <message>
        <source>Logo enlarged, pixel for pixel</source>
        <translation>Logo vergrößert, Pixel für Pixel</translation>
    </message>
    <message>
        <source>&amp;Use</source>
        <translation>Ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>&amp;Save as BMP...</source>
        <translation>Als BMP &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation>Auto&amp;matisch</translation>
    </message>
    <message>
        <source>Stretch the picture&apos;s levels to black and white, for dull or backlit photographs</source>
        <translation>Die Tonwerte des Bildes auf Schwarz und Weiß spreizen, für flaue Fotos oder Gegenlichtaufnahmen</translation>
    </message>
    <message>
        <source>&amp;Invert: white for black, light grey for dark grey</source>
        <translation>&amp;Invertieren: Weiß statt Schwarz, Hellgrau statt Dunkelgrau</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassung</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Rasterung</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Auto tone</source>
        <translation>Automatische Tonwertkorrektur</translation>
    </message>
    <message>
        <source>&amp;Fit:</source>
        <translation>&amp;Einpassung:</translation>
    </message>
    <message>
        <source>&amp;Dither:</source>
        <translation>&amp;Rasterung:</translation>
    </message>
    <message>
        <source>Tone:</source>
        <translation>Tonwert:</translation>
    </message>
    <message>
        <source>&amp;Brightness:</source>
        <translation>&amp;Helligkeit:</translation>
    </message>
    <message>
        <source>C&amp;ontrast:</source>
        <translation>&amp;Kontrast:</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>Back to the settings a new picture starts with</source>
        <translation>Zurück zu den Einstellungen, mit denen ein neues Bild beginnt</translation>
    </message>
    <message>
        <source>&amp;Picture</source>
        <translation>Bil&amp;d</translation>
    </message>
    <message>
        <source>On the phone</source>
        <translation>Auf dem Telefon</translation>
    </message>
    <message>
        <source>Logo, enlarged</source>
        <translation>Logo, vergrößert</translation>
    </message>
</context>
<context>
    <name>TLogoFiles</name>
    <message>
        <source>Save Logo As</source>
        <translation>Logo speichern unter</translation>
    </message>
    <message>
        <source>Logo pictures (*.bmp)</source>
        <translation>Logo-Bilder (*.bmp)</translation>
    </message>
    <message>
        <source>The logo &quot;%1&quot; has changes that are not saved.</source>
        <translation>Das Logo „%1“ hat ungespeicherte Änderungen.</translation>
    </message>
    <message>
        <source>Do you want to save them?</source>
        <translation>Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Save Logo</source>
        <translation>Logo speichern</translation>
    </message>
    <message>
        <source>Cannot save the logo.</source>
        <translation>Das Logo kann nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>TOpenPictureDialog</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>(None)</source>
        <translation>(Keine)</translation>
    </message>
    <message>
        <source>(%1 x %2)</source>
        <translation>(%1 x %2)</translation>
    </message>
    <message>
        <source>(Reading...)</source>
        <translation>(Wird gelesen...)</translation>
    </message>
    <message>
        <source>Import picture</source>
        <translation>Bild importieren</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Reading the picture</source>
        <translation>Das Bild wird gelesen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Stop reading this picture</source>
        <translation>Das Lesen dieses Bildes anhalten</translation>
    </message>
    <message>
        <source>(Stopped)</source>
        <translation>(Angehalten)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.svg *.svgz *.tga *.ico *.cur *.icns *.mng *.pbm *.pgm *.ppm *.xbm *.xpm *.wbmp)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.svg *.svgz *.tga *.ico *.cur *.icns *.mng *.pbm *.pgm *.ppm *.xbm *.xpm *.wbmp)</translation>
    </message>
</context>
<context>
    <name>TQLGuidelines</name>
    <message>
        <source>ZedoVude for Ulo! - Guidelines</source>
        <translation>ZedoVude für Ulo! - Hinweise</translation>
    </message>
    <message>
        <source>This program allows you to change the logo in your Ulo! GSM+GPS mobile equipment.


CREATING A NEW LOGO

A logo must meet the following requirements in order to be valid:
1. The logo must be a Microsoft Windows bitmap file (.BMP)
2. The logo must be of the size 100 x 58 (w x h).
3. The logo must be drawn using only the first four colours of the Microsoft Paint default palette; i.e. black, white, light grey, and dark grey.
4. The logo (bitmap file) must be saved as a 16 colour bitmap.

You may edit the sample logo which comes with the software to make sure your logo meets the requirements.


UPLOADING A LOGO INTO YOUR ULO!

Please follow the instructions below in order to complete the operation properly:
1. Press &quot;Open&quot; to select a valid bitmap file.
2. Press &quot;Send to phone&quot; to store the logo in your phone. The current logo in the phone will be overwritten.

You can always get the original Ulo! logo back by doing a factory reset for your phone.</source>
        <translation>Diese Anwendung ändert das Logo in Ihrem GPS-Mobiltelefon Ulo! mit GSM.


EIN NEUES LOGO ERSTELLEN

Ein gültiges Logo muss folgende Anforderungen erfüllen:
1. Das Logo muss eine Microsoft-Windows-Bitmapdatei (.BMP) sein.
2. Das Logo muss 100 x 58 Pixel groß sein (B x H).
3. Das Logo darf nur die ersten vier Farben der Standardpalette von Microsoft Paint verwenden, also Schwarz, Weiß, Hellgrau und Dunkelgrau.
4. Das Logo (die Bitmapdatei) muss als 16-Farben-Bitmap gespeichert sein.

Sie können das mitgelieferte Beispiellogo bearbeiten, damit Ihr Logo die Anforderungen sicher erfüllt.


EIN LOGO IN IHR ULO! LADEN

Bitte gehen Sie wie folgt vor, damit der Vorgang richtig abgeschlossen wird:
1. Klicken Sie auf „Öffnen“, um eine gültige Bitmapdatei auszuwählen.
2. Klicken Sie auf „An Telefon senden“, um das Logo in Ihrem Telefon zu speichern. Das bisherige Logo im Telefon wird dabei überschrieben.

Das ursprüngliche Ulo!-Logo erhalten Sie jederzeit zurück, indem Sie das Telefon auf die Werkseinstellungen zurücksetzen.</translation>
    </message>
</context>
<context>
    <name>TTextPanel</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Smooth edges</source>
        <translation>Glatte Kanten</translation>
    </message>
    <message>
        <source>Text to place</source>
        <translation>Text zum Platzieren</translation>
    </message>
    <message>
        <source>Text tool (T): type; Enter starts a new line, Ctrl+Enter or a click outside places the text, Alt+arrows move it, Escape drops it</source>
        <translation>Textwerkzeug (T): tippen; Eingabe beginnt eine neue Zeile, Strg+Eingabe oder ein Klick daneben platziert den Text, Alt+Pfeiltasten verschieben ihn, Esc verwirft ihn</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Text height in logo pixels</source>
        <translation>Texthöhe in Logo-Pixeln</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Textgröße</translation>
    </message>
    <message>
        <source>Blend the edges of the letters into the greys</source>
        <translation>Die Kanten der Buchstaben in die Graustufen übergehen lassen</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
</context>
<context>
    <name>TTransferPresenter</name>
    <message>
        <source>Send to phone uses %1</source>
        <translation>„An Telefon senden“ verwendet %1</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Schnittstelle: %1</translation>
    </message>
    <message>
        <source>No logo file open.</source>
        <translation>Keine Logodatei geöffnet.</translation>
    </message>
    <message>
        <source>Trying %1 baud</source>
        <translation>Versuche %1 Baud</translation>
    </message>
    <message>
        <source>%1 baud</source>
        <translation>%1 Baud</translation>
    </message>
    <message>
        <source>Packet %1 of 10 stored</source>
        <translation>Paket %1 von 10 gespeichert</translation>
    </message>
    <message>
        <source>Not while the logo is being sent to the phone.</source>
        <translation>Nicht möglich, während das Logo an das Telefon gesendet wird.</translation>
    </message>
    <message>
        <source>The phone on %1 has the logo.</source>
        <translation>Das Telefon an %1 hat das Logo.</translation>
    </message>
</context>
<context>
    <name>Transfer</name>
    <message>
        <source>Saving error.</source>
        <translation>Fehler beim Speichern.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>Connection error.</source>
        <translation>Verbindungsfehler.</translation>
    </message>
    <message>
        <source>Cannot open communication port.
Please check cable and communication port.</source>
        <translation>Die Schnittstelle kann nicht geöffnet werden.
Bitte prüfen Sie Kabel und Schnittstelle.</translation>
    </message>
    <message>
        <source>Mobile phone does not respond.
Please check cable and communication port.</source>
        <translation>Das Telefon antwortet nicht.
Bitte prüfen Sie Kabel und Schnittstelle.</translation>
    </message>
    <message>
        <source>Transmission error. Please try again.</source>
        <translation>Übertragungsfehler. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Saving to phone.</source>
        <translation>Wird im Telefon gespeichert.</translation>
    </message>
    <message>
        <source>Ready.</source>
        <translation>Bereit.</translation>
    </message>
</context>
<context>
    <name>TransferCause</name>
    <message>
        <source>%1: the line speed %2 baud cannot be set</source>
        <translation>%1: Die Übertragungsrate %2 Baud lässt sich nicht einstellen</translation>
    </message>
    <message>
        <source>%1: the line speed %2 baud cannot be set (%3)</source>
        <translation>%1: Die Übertragungsrate %2 Baud lässt sich nicht einstellen (%3)</translation>
    </message>
    <message>
        <source>%1: the line failed: %2</source>
        <translation>%1: Die Leitung ist ausgefallen: %2</translation>
    </message>
    <message>
        <source>%1: the phone sends the commands back but never answers them</source>
        <translation>%1: Das Telefon sendet die Befehle zurück, beantwortet sie aber nie</translation>
    </message>
    <message>
        <source>%1: only unreadable bytes came back at every line speed</source>
        <translation>%1: Bei jeder Übertragungsrate kamen nur unlesbare Bytes zurück</translation>
    </message>
    <message>
        <source>%1: no answer to AT at any line speed</source>
        <translation>%1: keine Antwort auf AT, bei keiner Übertragungsrate</translation>
    </message>
    <message>
        <source>packet %1: %2</source>
        <translation>Paket %1: %2</translation>
    </message>
    <message>
        <source>packet %1: the phone answered &quot;%2&quot;</source>
        <translation>Paket %1: Das Telefon antwortete „%2“</translation>
    </message>
    <message>
        <source>packet %1: the phone did not answer</source>
        <translation>Paket %1: Das Telefon hat nicht geantwortet</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>cancelled by the user</source>
        <translation>vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>%1: the adapter or cable went away (%2)</source>
        <translation>%1: Der Adapter oder das Kabel wurde getrennt (%2)</translation>
    </message>
    <message>
        <source>packet %1: the adapter or cable went away (%2)</source>
        <translation>Paket %1: Der Adapter oder das Kabel wurde getrennt (%2)</translation>
    </message>
    <message>
        <source>packet %1: the phone answered &quot;%2&quot; to both copies</source>
        <translation>Paket %1: Das Telefon antwortete auf beide Kopien „%2“</translation>
    </message>
    <message>
        <source>packet %1: the phone answered &quot;%2&quot; to all %3 copies</source>
        <translation>Paket %1: Das Telefon antwortete auf alle %3 Kopien „%2“</translation>
    </message>
    <message>
        <source>packet %1: the phone answered &quot;%2&quot; to one copy and did not answer the other</source>
        <translation>Paket %1: Das Telefon antwortete auf eine Kopie „%2“ und auf die andere gar nicht</translation>
    </message>
    <message>
        <source>packet %1: the phone answered &quot;%2&quot; to %3 of %4 copies and did not answer the others</source>
        <translation>Paket %1: Das Telefon antwortete auf %3 von %4 Kopien „%2“ und auf die übrigen gar nicht</translation>
    </message>
    <message>
        <source>packet %1: the phone sent the command back but did not answer it</source>
        <translation>Paket %1: Das Telefon sandte den Befehl zurück, beantwortete ihn aber nicht</translation>
    </message>
</context>
</TS>
