#!/usr/bin/env bash
# Writes the seed corpus of each fuzz target to fuzz/corpus/<target>/, from
# scratch. The seeds are committed; run this again after changing it.
#
# Each seed is in its target's input form (see the head of fuzz/<target>.cpp):
# fields separated by NUL, written here as \x00; a seed may end with the
# bytes of a file (the sample drive's MSDOS.SYS).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$root/fuzz/corpus
sample=$root/examples/drive-c/MSDOS.SYS

# seed TARGET NAME PRINTF-FORMAT [FILE]: the format's bytes, then the file's.
seed() {
    local out=$corpus/$1/$2
    # The format is ours: its escapes are the seed's bytes.
    # shellcheck disable=SC2059
    printf "$3" >"$out"
    if [ $# -ge 4 ]; then cat "$4" >>"$out"; fi
}

rm -rf "$corpus"
mkdir -p "$corpus"/{ini_read,ini_write,load_apply,dos_resolve,drive_store}

# --- ini_read: section, key, the file ---
seed ini_read sample-bootgui 'Options\x00BootGUI\x00' "$sample"
seed ini_read sample-winver 'options\x00 WINVER \x00' "$sample"
seed ini_read quotes-and-blanks 'A\x00K\x00[ A ]\r\n \t K =  "  quoted " \t\r\nL='"'"'x'"'"'\r\n'
seed ini_read line-ends 'B\x00M\x00[A]\nK=1\r\n[B]\rL=2\nM=3'
seed ini_read first-wins 'a\x00k\x00[A]\r\nK=1\r\nk=2\r\n[a]\r\nK=3\r\n'
seed ini_read empty-names '\x00\x00[]\r\n=empty key\r\n'
seed ini_read comments 'A\x00K\x00;[A]\r\n[A] ; header\r\n  ;K=1\r\nK\r\nK=a=b\r\n'
seed ini_read nul-in-names 'A\x00K\x00[A\x00B]\r\nK\x00L=1\r\n[A]\r\nK=2\r\n'
seed ini_read long-value 'A\x00K\x00[A]\r\nK=0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789\r\n'
seed ini_read windows-1252 'A\x00K\x00[A]\r\nK=caf\xe9 \x80\xff\r\n'

# --- ini_write: S (set), K (delete the key) or D (delete the section),
# then section, key, value, the file ---
seed ini_write set-in-place 'SOptions\x00BootGUI\x000\x00' "$sample"
seed ini_write set-new-key 'SOptions\x00BootMenuDelay\x00 5 \x00' "$sample"
seed ini_write set-new-section 'SNew\x00K\x00v\x00[A]\r\nX=1'
seed ini_write set-after-lone-lf 'SA\x00Y\x002\x00[A]\nX=1\n[B]\rZ=3\r'
seed ini_write set-quoted 'SA\x00K\x00  "q"  \x00[A]\r\nK=1\r\nK=2\r\n[a]\r\nK=3\r\n'
seed ini_write set-empty-file 'SA\x00K\x00v\x00'
seed ini_write delete-key 'KOptions\x00Logo\x00\x00' "$sample"
seed ini_write delete-duplicate-key 'KA\x00K\x00\x00[A]\r\nK=1\r\nK=2\r\nL=3\r\n'
seed ini_write delete-section 'DPaths\x00\x00\x00' "$sample"
seed ini_write refused-comment-key 'SA\x00;K\x00v\x00[A]\r\nK=1\r\n'
seed ini_write refused-section-key 'SA\x00 [B]\x00v\x00[A]\r\nK=1\r\n'
seed ini_write refused-line-break 'SA\x00K\x000\r\nBootGUI=0\x00[A]\r\nK=1\r\n'

# --- load_apply: the change (a check box 0-12, typing 13-14, pasting
# 15-16, a boot-menu entry 17, the boot-delay arrow 18), the text, MSDOS.SYS ---
seed load_apply sample-bootsafe '\x02\x00' "$sample"
seed load_apply sample-network '\x08\x00' "$sample"
seed load_apply sample-type-delay '\x0d9\x00' "$sample"
seed load_apply sample-paste-menu-delay '\x1012.5x\x00' "$sample"
seed load_apply sample-menu-entry '\x11\x03\x00' "$sample"
seed load_apply sample-delay-arrow '\x12\x00' "$sample"
seed load_apply bootfailsafe '\x00\x00[Options]\r\nBootSafe=1\r\nBootFailSafe=1\r\nBootGUI=1\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n'
seed load_apply unshown-value '\x04\x00[Options]\r\nBootMulti=1\r\nBootGUI=7\r\nLogo=0\r\n'
seed load_apply lone-line-ends '\x07\x00[Paths]\nWinDir=D:\\WIN\rHostWinBootDrv=D\n[Options]\rBootDelay=-3\nBootMenuDefault=0\r'
seed load_apply empty-file '\x01\x00'

# --- dos_resolve: the DOS path, then links "NAME -> TARGET" below C:\FUZZ ---
seed dos_resolve inside 'C:\\WINDOWS\\SYSTEM\\VMM32.VXD\x00'
seed dos_resolve link-inside 'c:/links/in/win.ini\x00'
seed dos_resolve link-chain 'C:\\LINKS\\CHAIN\\SYSTEM\\vmm32.vxd\x00'
seed dos_resolve link-out 'C:\\LINKS\\OUT\\secret.txt\x00'
seed dos_resolve link-up-and-out 'C:\\LINKS\\UP\\LINKS\\CHAINOUT\x00'
seed dos_resolve link-beside 'C:\\LINKS\\BESIDE\\SECRET.TXT\x00'
seed dos_resolve link-loop 'C:\\LINKS\\LOOPA\\X\x00'
seed dos_resolve dots-out-of-d 'D:\\SYSTEM\\..\\..\\MSDOS.SYS\x00'
seed dos_resolve drive-through-link 'E:\\LINKS\\IN\\SYSTEM\\NEW.TXT\x00'
seed dos_resolve fuzz-links 'C:\\FUZZ\\A\\B\\C.TXT\x00A -> ../LINKS/UP\nA/B -> ../../WINDOWS\n'
seed dos_resolve fuzz-link-out 'C:\\FUZZ\\X\\Y.TXT\x00X -> /tmp\n'
seed dos_resolve fuzz-link-to-d 'D:\\FUZZ.TXT\x00F -> ../WINDOWS/FUZZ.TXT\n'
seed dos_resolve control-byte 'C:\\WINDOWS\\WIN\t.INI\x00'

# --- drive_store: index, description, planted files, then MSDOS.SYS ---
idx='MSDOS.BAK\t2026-12-20\t19:30:00\tfirst run\nhistory/H000001.SYS\t2026-12-20\t19:31:00\tApply\n'
seed drive_store empty '\x00\x00\x00' "$sample"
seed drive_store kept "$idx"'\x00Drive letter: C:\n\x00MSDOS.BAK=[Options]\nhistory/H000001.SYS=[Paths]\n\x00' "$sample"
seed drive_store link-original "$idx"'\x00\x00MSDOS.BAK -> ../../../outside.txt\n\x00' "$sample"
seed drive_store link-history "$idx"'\x00\x00history -> ../../..\n\x00' "$sample"
seed drive_store link-entry "$idx"'\x00\x00history/H000001.SYS -> ../../../../outside.txt\n\x00' "$sample"
seed drive_store link-index '\x00\x00index.txt.x=1\n\x00' "$sample"
seed drive_store too-large "$idx"'\x00\x00history/H000001.SYS@17000000\n\x00' "$sample"
seed drive_store folder-as-file "$idx"'\x00\x00MSDOS.BAK/x=1\nhistory=x\n\x00' "$sample"
seed drive_store odd-index 'MSDOS.BAK\t\t\nhistory/H999999.SYS\ta\tb\tc\td\nhistory/H00001.SYS\tx\ty\tz\n../x\t1\t2\t3\n\x00\x00history/H999999.SYS=x\n\x00[Options]\r\n'
seed drive_store full-history "$(for i in $(seq -w 1 101); do printf 'history/H000%s.SYS\\t2026-12-20\\t19:00:00\\tApply\\n' "$i"; done)"'\x00\x00'"$(for i in $(seq -w 1 101); do printf 'history/H000%s.SYS=%s\\n' "$i" "$i"; done)"'\x00' "$sample"

echo "make-corpus.sh: wrote $(find "$corpus" -type f | wc -l) seeds to $corpus"
