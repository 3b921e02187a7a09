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
        <source>no device</source>
        <translation>kein Gerät</translation>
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
        <source>set by %1</source>
        <translation>festgelegt durch %1</translation>
    </message>
    <message>
        <source>no serial hardware found</source>
        <translation>keine serielle Hardware gefunden</translation>
    </message>
    <message>
        <source>No logo file</source>
        <translation>Keine Logodatei</translation>
    </message>
    <message>
        <source>&amp;Import picture...</source>
        <translation>Bild &amp;importieren...</translation>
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
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation>&amp;Liste leeren</translation>
    </message>
    <message>
        <source>COM %1</source>
        <translation>COM %1</translation>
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
        <source>Save Logo As</source>
        <translation>Logo speichern unter</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>Cannot save the logo.</source>
        <translation>Das Logo kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Not while the logo is being sent to the phone.</source>
        <translation>Nicht möglich, während das Logo an das Telefon gesendet wird.</translation>
    </message>
    <message>
        <source>%1 will open when the upload has ended.</source>
        <translation>%1 wird geöffnet, sobald die Übertragung beendet ist.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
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
        <source>Invalid logo file.</source>
        <translation>Ungültige Logodatei.</translation>
    </message>
    <message>
        <source>Import picture</source>
        <translation>Bild importieren</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.svg);;All files (*)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.svg);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Cannot import the picture.</source>
        <translation>Das Bild kann nicht importiert werden.</translation>
    </message>
    <message>
        <source>No logo file open.</source>
        <translation>Keine Logodatei geöffnet.</translation>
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
        <source>Packet %1 of 10 stored</source>
        <translation>Paket %1 von 10 gespeichert</translation>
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
</context>
<context>
    <name>TQLGuidelines</name>
    <message>
        <source>ZedoVude for Ulo! - Guidelines</source>
        <translation>ZedoVude für Ulo! - Hinweise</translation>
    </message>
    <message>
        <source>This program allows you to change the logo in your Ulo! 
GSM+GPS mobile equipment.


CREATING A NEW LOGO

A logo must meet the following requirements in order to be valid:
1. The logo must be a Microsoft Windows bitmap file (.BMP)
2. The logo must be of the size 100 x 58 (w x h).
3. The logo must be drawn using only the first four colours of 
the Microsoft Paint default palette; i.e. black, white, light grey, 
and dark grey.
4. The logo (bitmap file) must be saved as a 16 colour bitmap.

You may edit the sample logo which comes with the software to 
make sure your logo meets the requirements.


UPLOADING A LOGO INTO YOUR ULO!

Please follow the instructions below in order to complete the 
operation properly:
1. Press &quot;Open&quot; to select a valid bitmap file.
2. Press &quot;Send to phone&quot; to store the logo in your phone. The 
current 
logo in the phone will be overwritten.

You can always get the original Ulo! logo back by doing a 
factory reset for your phone.</source>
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
        <translation>%1: Keine Antwort auf AT bei allen Übertragungsraten</translation>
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
</context>
</TS>
