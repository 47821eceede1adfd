#!/usr/bin/env python3
"""Writes the WiX description of the Windows package (for msitools' wixl) of an installed
folder: every file under it, a per-machine installation into Program Files, a Start-menu entry
that starts the program in the installed sample data folder, and an upgrade code, so that a
newer version replaces an older one.

usage: make-wxs.py FOLDER VERSION ICON > soravin.wxs

wixl takes the files' paths relative to the folder it runs in: FOLDER and ICON are given so.
"""
import os
import sys
import uuid
from xml.sax.saxutils import quoteattr

# Never changes: Windows knows the program's versions by it.
UPGRADE_CODE = "6F1C2B1E-4D7A-4B8E-9C35-2A0E5D9B7C41"
# Each file's component is named by its path, so that it keeps its identity from version
# to version, as Windows Installer wants.
COMPONENT_NAMESPACE = uuid.UUID("2B4F8E0A-93C1-4E57-A6D2-7F1B0C3E9A55")


def ident(prefix, path):
    return prefix + uuid.uuid5(COMPONENT_NAMESPACE, path.lower()).hex[:24].upper()


def main():
    folder, version, icon = sys.argv[1], sys.argv[2], sys.argv[3]
    out = []
    components = []

    def emit(line, depth):
        out.append("  " * depth + line)

    def walk(path, relative, depth):
        entries = sorted(os.listdir(path), key=str.lower)
        for name in entries:
            full = os.path.join(path, name)
            rel = os.path.join(relative, name) if relative else name
            if os.path.isdir(full):
                directory_id = "DATADIR" if rel == "data" else ident("D", rel)
                emit("<Directory Id=%s Name=%s>" % (quoteattr(directory_id), quoteattr(name)),
                     depth)
                walk(full, rel, depth + 1)
                emit("</Directory>", depth)
        for name in entries:
            full = os.path.join(path, name)
            rel = os.path.join(relative, name) if relative else name
            if os.path.isdir(full):
                continue
            component = ident("C", rel)
            components.append(component)
            emit("<Component Id=%s Guid=%s>" % (
                quoteattr(component),
                quoteattr(str(uuid.uuid5(COMPONENT_NAMESPACE, rel.lower())).upper())), depth)
            emit("<File Id=%s Source=%s KeyPath=\"yes\"/>" % (
                quoteattr("F" + component[1:] if rel != "Soravin.exe" else "SoravinExe"),
                quoteattr(full)), depth + 1)
            emit("</Component>", depth)

    emit('<?xml version="1.0" encoding="utf-8"?>', 0)
    emit('<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">', 0)
    emit('<Product Id="*" Name="Soravin" Language="1033" Version=%s '
         'Manufacturer="Soravin maintainers" UpgradeCode="%s">' % (quoteattr(version),
                                                                   UPGRADE_CODE), 1)
    emit('<Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine" '
         'Description="Soravin: the school system of the USA" '
         'Comments="English practice for Czech learners"/>', 2)
    emit('<Media Id="1" Cabinet="soravin.cab" EmbedCab="yes"/>', 2)
    emit('<MajorUpgrade DowngradeErrorMessage="A newer version of Soravin is already '
         'installed."/>', 2)
    emit('<Icon Id="SoravinIcon" SourceFile=%s/>' % quoteattr(icon), 2)
    emit('<Property Id="ARPPRODUCTICON" Value="SoravinIcon"/>', 2)
    emit('<Property Id="ARPNOMODIFY" Value="1"/>', 2)
    emit('<Directory Id="TARGETDIR" Name="SourceDir">', 2)
    emit('<Directory Id="ProgramFiles64Folder">', 3)
    emit('<Directory Id="INSTALLDIR" Name="Soravin">', 4)
    walk(folder, "", 5)
    emit('</Directory>', 4)
    emit('</Directory>', 3)
    emit('<Directory Id="ProgramMenuFolder">', 3)
    emit('<Component Id="StartMenuEntry" Guid="%s">' % str(
        uuid.uuid5(COMPONENT_NAMESPACE, "start-menu-entry")).upper(), 4)
    emit('<Shortcut Id="SoravinShortcut" Name="Soravin" '
         'Description="English practice: the school system of the USA" '
         'Target="[INSTALLDIR]Soravin.exe" WorkingDirectory="DATADIR" Icon="SoravinIcon"/>', 5)
    emit('<RegistryValue Root="HKLM" Key="Software\\Soravin" Name="StartMenuEntry" '
         'Type="integer" Value="1" KeyPath="yes"/>', 5)
    emit('</Component>', 4)
    emit('</Directory>', 3)
    emit('</Directory>', 2)
    emit('<Feature Id="Program" Title="Soravin" Level="1">', 2)
    for component in components + ["StartMenuEntry"]:
        emit('<ComponentRef Id="%s"/>' % component, 3)
    emit('</Feature>', 2)
    emit('</Product>', 1)
    emit('</Wix>', 0)
    print("\n".join(out))


if __name__ == "__main__":
    main()
