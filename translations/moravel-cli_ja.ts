<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Cli</name>
    <message>
        <source>  --from HH:MM --to HH:MM  the time window of the graphs and tables (minutes 00 or 30;
                           whole hours for a period); the same start and stop is the
                           whole day
</source>
        <translation>  --from HH:MM --to HH:MM  グラフと表の時間帯（分は 00 か 30、期間は正時のみ）。
                           開始と終了が同じなら終日
</translation>
    </message>
    <message>
        <source>  --overwrite              replace files that exist
  --quiet                  do not print the files written
</source>
        <translation>  --overwrite              既存のファイルを置き換える
  --quiet                  書き込んだファイルを表示しない
</translation>
    </message>
    <message>
        <source>usage: moravel-cli days CARD

Prints the measured days of the card, the days whose .LAC and .LVC files are both
there, one yyyymmdd a line.
</source>
        <translation>使い方: moravel-cli days CARD

カードの測定日（.LAC と .LVC の両方がある日）を１行に１つ yyyymmdd で表示します。
</translation>
    </message>
    <message>
        <source>usage: moravel-cli csv CARD OUTDIR (--day YYYYMMDD | --period FIRST LAST | --all)
                      [--from HH:MM --to HH:MM] [--overwrite] [--quiet]

Writes the CSV files of the export window into OUTDIR, which is made if it is
missing: --day the combined day file and the raw and day files of the day,
--period the period file, --all every raw and day file of the card. Prints the
files written.

  --from HH:MM --to HH:MM  the time window of the period file (whole hours)
</source>
        <translation>使い方: moravel-cli csv CARD OUTDIR (--day YYYYMMDD | --period FIRST LAST | --all)
                      [--from HH:MM --to HH:MM] [--overwrite] [--quiet]

CSV変換ウィンドウのCSVファイルを OUTDIR（なければ作成）に書き込みます。--day はその日の
まとめファイルと生データ・日データのファイル、--period は期間のファイル、--all はカードの
全ての生データ・日データのファイルです。書き込んだファイルを表示します。

  --from HH:MM --to HH:MM  期間のファイルの時間帯（正時のみ）
</translation>
    </message>
    <message>
        <source>
Level names: Leq Le L05 L10 L50 L90 L95 Lmin Lmax. An option that changes nothing
on the page asked for is a usage error.
</source>
        <translation>
レベル名: Leq Le L05 L10 L50 L90 L95 Lmin Lmax。求めたページで何も変えないオプションは
使い方の誤りです。
</translation>
    </message>
    <message>
        <source>usage: moravel-cli settings CARD [--set NAME=VALUE]... [--not-fat32-ok] [--quiet]

Prints the items of the card&apos;s MORVEL.TXT, one NAME=VALUE a line. With --set,
changes them with the checks of the settings page and writes the file as it
does; nothing is written when a check fails.

  --set NAME=VALUE         site, place, position, noise-regulation,
                           vibration-regulation, notices, institution, person,
                           noise-reference, vibration-reference (0 to 99),
                           week (seven 0 or 1, Monday first), start, stop (HH:MM)
  --not-fat32-ok           write to a card that is not FAT32
  --quiet                  do not print the file written
</source>
        <translation>使い方: moravel-cli settings CARD [--set NAME=VALUE]... [--not-fat32-ok] [--quiet]

カードの MORVEL.TXT の項目を１行に１つ NAME=VALUE で表示します。--set を付けると、
測定項目設定のページと同じ検査をして項目を変え、同じようにファイルを書き込みます。
検査に通らなければ何も書き込みません。

  --set NAME=VALUE         site（現場名）, place（測定場所）, position（測定位置）,
                           noise-regulation, vibration-regulation（規制基準）,
                           notices（特記事項）, institution（測定機関）, person（測定者）,
                           noise-reference, vibration-reference（基準値 0～99）,
                           week（月曜から７つの 0 か 1）, start, stop（LED HH:MM）
  --not-fat32-ok           FAT32 ではないカードにも書き込む
  --quiet                  書き込んだファイルを表示しない
</translation>
    </message>
    <message>
        <source>usage: moravel-cli capacity CARD

Prints the free space of the card and the recording days it leaves.
</source>
        <translation>使い方: moravel-cli capacity CARD

カードの残り容量と記録可能の日数を表示します。
</translation>
    </message>
    <message>
        <source>version takes no arguments</source>
        <translation>version は引数を取りません</translation>
    </message>
    <message>
        <source>usage: moravel-cli version

Prints the version of the application.
</source>
        <translation>使い方: moravel-cli version

アプリケーションのバージョンを表示します。
</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>%1 というコマンドはありません</translation>
    </message>
    <message>
        <source>&quot;moravel-cli --help&quot; lists the commands.</source>
        <translation>「moravel-cli --help」でコマンドの一覧を表示します。</translation>
    </message>
    <message>
        <source>&quot;moravel-cli %1 --help&quot; tells how to use it.</source>
        <translation>「moravel-cli %1 --help」で使い方を表示します。</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>%1 というオプションはありません</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 が２回指定されています</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 には値が必要です</translation>
    </message>
    <message>
        <source>%1 needs %2 values</source>
        <translation>%1 には %2 つの値が必要です</translation>
    </message>
    <message>
        <source>%1 has no effect here: %2</source>
        <translation>%1 はここでは効果がありません: %2</translation>
    </message>
    <message>
        <source>%1 %2: a day is written yyyymmdd, as 20210305</source>
        <translation>%1 %2: 日付は 20210305 のように yyyymmdd で書きます</translation>
    </message>
    <message>
        <source>--from and --to go together</source>
        <translation>--from と --to は一緒に指定します</translation>
    </message>
    <message>
        <source>%1 %2: a time is HH:MM from 00:00 to 23:30, the minutes 00 or 30</source>
        <translation>%1 %2: 時刻は 00:00 から 23:30 までの HH:MM で、分は 00 か 30 です</translation>
    </message>
    <message>
        <source>%1 %2: the time window of a period takes whole hours</source>
        <translation>%1 %2: 期間の時間帯は正時のみです</translation>
    </message>
    <message>
        <source>%1: cannot read the card directory: %2</source>
        <translation>%1: カードのディレクトリを読めません: %2</translation>
    </message>
    <message>
        <source>%1 %2: the card has no measured day of this date</source>
        <translation>%1 %2: カードにこの日付の測定データがありません</translation>
    </message>
    <message>
        <source>--period %1 %2: the last day is before the first</source>
        <translation>--period %1 %2: 最後の日が最初の日より前です</translation>
    </message>
    <message>
        <source>--period %1 %2: %3 measured days; a period holds at most 31</source>
        <translation>--period %1 %2: 測定日が %3 日あります。期間は最大３１日です</translation>
    </message>
    <message>
        <source>give --day or --period</source>
        <translation>--day か --period を指定してください</translation>
    </message>
    <message>
        <source>%1: cannot write into the output directory: %2</source>
        <translation>%1: 出力先のディレクトリに書き込めません: %2</translation>
    </message>
    <message>
        <source>%1: cannot make the output directory: %2: %3</source>
        <translation>%1: 出力先のディレクトリを作成できません: %2: %3</translation>
    </message>
    <message>
        <source>%1: cannot make the output directory: %2</source>
        <translation>%1: 出力先のディレクトリを作成できません: %2</translation>
    </message>
    <message>
        <source>%1: cannot write the file: %2</source>
        <translation>%1: ファイルを書き込めません: %2</translation>
    </message>
    <message>
        <source>%1: the file exists (--overwrite replaces it)</source>
        <translation>%1: ファイルが既に存在します（--overwrite で置き換えます）</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: %2 is not a level; the levels are %3</source>
        <translation>%1: %2 はレベルではありません。レベルは %3 です</translation>
    </message>
    <message>
        <source>%1 needs at least one level</source>
        <translation>%1 には少なくとも１つのレベルが必要です</translation>
    </message>
    <message>
        <source>%1: %2 is not a level of the %3 channel; its levels are %4</source>
        <translation>%1: %2 は%3のレベルではありません。レベルは %4 です</translation>
    </message>
    <message>
        <source>noise</source>
        <translation>騒音</translation>
    </message>
    <message>
        <source>vibration</source>
        <translation>振動</translation>
    </message>
    <message>
        <source>days takes one card directory</source>
        <translation>days にはカードのディレクトリを１つ指定します</translation>
    </message>
    <message>
        <source>check takes one card directory</source>
        <translation>check にはカードのディレクトリを１つ指定します</translation>
    </message>
    <message>
        <source>rejected without a message: the STOP line of %1.LAC has no colon as its 8th character</source>
        <translation>メッセージなしで受け付けられません: %1.LAC の STOP の行の８文字目がコロンではありません</translation>
    </message>
    <message>
        <source>file system not known (not the root of a volume, or its type cannot be told): the monitor takes FAT32 cards only</source>
        <translation>ファイルシステム不明（ボリュームのルートではないか、種類が分かりません）: 測定器は FAT32 のカードのみ使えます</translation>
    </message>
    <message>
        <source>file system FAT32: the monitor takes this card</source>
        <translation>ファイルシステム FAT32: 測定器はこのカードを使えます</translation>
    </message>
    <message>
        <source>file system %1: the monitor takes FAT32 cards only</source>
        <translation>ファイルシステム %1: 測定器は FAT32 のカードのみ使えます</translation>
    </message>
    <message>
        <source>the card is sound: %1 measured days, %2, %3</source>
        <translation>カードは正常です: 測定日 %1 日、%2、%3</translation>
    </message>
    <message>
        <source>MORVEL.TXT readable</source>
        <translation>MORVEL.TXT 読み込み可</translation>
    </message>
    <message>
        <source>no MORVEL.TXT</source>
        <translation>MORVEL.TXT なし</translation>
    </message>
    <message>
        <source>capacity takes one card directory</source>
        <translation>capacity にはカードのディレクトリを１つ指定します</translation>
    </message>
    <message>
        <source>verify takes a PDF report and a card directory</source>
        <translation>verify にはPDFの報告書とカードのディレクトリを指定します</translation>
    </message>
    <message>
        <source>%1: missing from the card</source>
        <translation>%1: カードにありません</translation>
    </message>
    <message>
        <source>%1: as the report read it</source>
        <translation>%1: 報告書が読んだとおりです</translation>
    </message>
    <message>
        <source>%1: changed since the report was made</source>
        <translation>%1: 報告書の作成後に変更されています</translation>
    </message>
    <message>
        <source>csv takes a card directory and an output directory</source>
        <translation>csv にはカードのディレクトリと出力先のディレクトリを指定します</translation>
    </message>
    <message>
        <source>give one of --day, --period, --all</source>
        <translation>--day、--period、--all のどれか１つを指定してください</translation>
    </message>
    <message>
        <source>the CSV files of --day and --all hold whole days</source>
        <translation>--day と --all のCSVファイルは終日分です</translation>
    </message>
    <message>
        <source>%1: the card holds no measured day</source>
        <translation>%1: カードに測定データがありません</translation>
    </message>
    <message>
        <source>report takes a card directory and an output file</source>
        <translation>report にはカードのディレクトリと出力先のファイルを指定します</translation>
    </message>
    <message>
        <source>%1: the report file ends in .png, .bmp, .jpg or .pdf</source>
        <translation>%1: 報告書のファイルは .png .bmp .jpg .pdf のどれかで終わります</translation>
    </message>
    <message>
        <source>--kind %1: the kinds are full, graph and table</source>
        <translation>--kind %1: 種類は full、graph、table です</translation>
    </message>
    <message>
        <source>--each-day goes with --period and a .pdf file</source>
        <translation>--each-day は --period と .pdf のファイルと一緒に指定します</translation>
    </message>
    <message>
        <source>--summary goes with a .pdf file</source>
        <translation>--summary は .pdf のファイルと一緒に指定します</translation>
    </message>
    <message>
        <source>the graphs of a period are always lines</source>
        <translation>期間のグラフは常に折れ線です</translation>
    </message>
    <message>
        <source>--kind table has no graphs</source>
        <translation>--kind table にはグラフがありません</translation>
    </message>
    <message>
        <source>the graphs of a day are bars of one level without --lines</source>
        <translation>１日のグラフは --lines なしでは１つのレベルの棒グラフです</translation>
    </message>
    <message>
        <source>this page shows neither a bar graph nor a table of one level</source>
        <translation>このページには１つのレベルの棒グラフも表もありません</translation>
    </message>
    <message>
        <source>only the period table of --kind table has columns to choose</source>
        <translation>列を選べるのは --kind table の期間の表だけです</translation>
    </message>
    <message>
        <source>graph takes a card directory and an output file</source>
        <translation>graph にはカードのディレクトリと出力先のファイルを指定します</translation>
    </message>
    <message>
        <source>give --channel S or --channel V</source>
        <translation>--channel S か --channel V を指定してください</translation>
    </message>
    <message>
        <source>--channel %1: the channels are S (noise) and V (vibration)</source>
        <translation>--channel %1: チャンネルは S（騒音）と V（振動）です</translation>
    </message>
    <message>
        <source>%1: the graph file ends in .png, .bmp or .jpg</source>
        <translation>%1: グラフのファイルは .png .bmp .jpg のどれかで終わります</translation>
    </message>
    <message>
        <source>the graph of a period is always lines</source>
        <translation>期間のグラフは常に折れ線です</translation>
    </message>
    <message>
        <source>the graph of a day is bars of one level without --lines</source>
        <translation>１日のグラフは --lines なしでは１つのレベルの棒グラフです</translation>
    </message>
    <message>
        <source>only the bar graph of a day shows one level</source>
        <translation>１つのレベルを示すのは１日の棒グラフだけです</translation>
    </message>
    <message>
        <source>--series: Le is not a level of the vibration channel</source>
        <translation>--series: Le は振動のレベルではありません</translation>
    </message>
    <message>
        <source>date        construction  reference  valid/entries  coverage  Leq    max    at     exceeded
</source>
        <translation>日付        施工日        基準値     測定/区間      測定率    Leq    最大   時刻   超過
</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>○</translation>
    </message>
    <message>
        <source>no</source>
        <translation>－</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 分</translation>
    </message>
    <message>
        <source>noise S</source>
        <translation>騒音 S</translation>
    </message>
    <message>
        <source>vibration V</source>
        <translation>振動 V</translation>
    </message>
    <message>
        <source>summary takes one card directory</source>
        <translation>summary にはカードのディレクトリを１つ指定します</translation>
    </message>
    <message>
        <source>--format %1: the formats are text, csv and json</source>
        <translation>--format %1: 形式は text、csv、json です</translation>
    </message>
    <message>
        <source>settings takes one card directory</source>
        <translation>settings にはカードのディレクトリを１つ指定します</translation>
    </message>
    <message>
        <source>it goes with --set</source>
        <translation>--set と一緒に指定します</translation>
    </message>
    <message>
        <source>--set %1: give NAME=VALUE, the names being %2</source>
        <translation>--set %1: NAME=VALUE の形で指定します。NAME は %2 です</translation>
    </message>
    <message>
        <source>--set %1: %2 is set twice</source>
        <translation>--set %1: %2 が２回指定されています</translation>
    </message>
    <message>
        <source>%1: there is no settings file on the card</source>
        <translation>%1: カードに設定ファイルがありません</translation>
    </message>
    <message>
        <source>%1: the file system is %2, and the monitor takes FAT32 cards only (--not-fat32-ok writes the file all the same)</source>
        <translation>%1: ファイルシステムが %2 です。測定器は FAT32 のカードのみ使えます（--not-fat32-ok で書き込みます）</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>week=%1: seven flags of 0 and 1, Monday first</source>
        <translation>week=%1: 月曜から始まる 0 か 1 を７つ指定します</translation>
    </message>
    <message>
        <source>%1=%2: a time is HH:MM, the minutes 00 or 30</source>
        <translation>%1=%2: 時刻は HH:MM で、分は 00 か 30 です</translation>
    </message>
    <message>
        <source>%1: the settings were not written</source>
        <translation>%1: 設定は書き込まれませんでした</translation>
    </message>
    <message>
        <source>%1 has no %2 beside it: the day is not shown</source>
        <translation>%1 の隣に %2 がありません: この日は表示されません</translation>
    </message>
    <message>
        <source>%1: holds no record of what it was made from (not a report of Moravel, or its metadata was removed)</source>
        <translation>%1: 何から作られたかの記録がありません（もらべるの報告書ではないか、メタデータが取り除かれています）</translation>
    </message>
    <message>
        <source>%1: not a report of Moravel, or its record of what it was made from is incomplete (a report of an earlier version)</source>
        <translation>%1: もらべるの報告書ではないか、何から作られたかの記録が不完全です（以前の版の報告書）</translation>
    </message>
    <message>
        <source>%1: its record names a file outside the card (%2); nothing was read</source>
        <translation>%1: 記録がカードの外のファイル（%2）を指しています。何も読み込んでいません</translation>
    </message>
    <message>
        <source>the report (%1, %2)</source>
        <translation>報告書（%1、%2）</translation>
    </message>
    <message>
        <source>%1: added to the card since the report was made</source>
        <translation>%1: 報告書の作成後にカードに加えられています</translation>
    </message>
    <message>
        <source>MORVEL.TXT: %1 when the report was made, %2 now</source>
        <translation>MORVEL.TXT: 報告書の作成時は %1、今は %2</translation>
    </message>
    <message>
        <source>the card does not hold what %1 was made from: %2</source>
        <translation>カードには%1の元になったものがありません: %2</translation>
    </message>
    <message>
        <source>no temporary directory to make the report again in</source>
        <translation>報告書を作り直す一時ディレクトリがありません</translation>
    </message>
    <message>
        <source>the card no longer gives %1: %2</source>
        <translation>カードからは%1を作れなくなっています: %2</translation>
    </message>
    <message>
        <source>page %1 differs from what the card gives: it draws other lines or text than the card&apos;s data with the report&apos;s choices</source>
        <translation>%1 ページ目がカードから作ったものと違います: 報告書の選択でカードのデータが描く線や文字と異なります</translation>
    </message>
    <message>
        <source>the card gives %1: every file as it read it, every page as it shows</source>
        <translation>カードから%1が作れます: ファイルは全て読んだとおり、ページは全て表示のとおりです</translation>
    </message>
    <message>
        <source>%1, level %2, time window %3
</source>
        <translation>%1、レベル %2、時間帯 %3
</translation>
    </message>
    <message>
        <source>            above the reference %1-%2, %3, peak %4
</source>
        <translation>            基準値超過 %1-%2、%3、最大 %4
</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 区間</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 区間</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>書き込みエラー: %1</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>標準出力</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 は値を取りません</translation>
    </message>
    <message>
        <source>%1: no day file and no MORVEL.TXT: not a memory card of the monitor</source>
        <translation>%1: 日ファイルも MORVEL.TXT もありません: 測定器のメモリーカードではありません</translation>
    </message>
    <message>
        <source>is not a regular file: skipped</source>
        <translation>は通常のファイルではありません: 読み飛ばしました</translation>
    </message>
    <message>
        <source>%1 %2: a time of day is HH:MM or HH:MM:SS</source>
        <translation>%1 %2: 時刻は HH:MM または HH:MM:SS で指定します</translation>
    </message>
    <message>
        <source>levels takes one card directory</source>
        <translation>levels にはカードのディレクトリを１つ指定します</translation>
    </message>
    <message>
        <source>--step %1: the steps are 1s, 10s, 1min, 10min and 1h</source>
        <translation>--step %1: 区間は 1s、10s、1min、10min、1h のいずれかです</translation>
    </message>
    <message>
        <source>--to %1 is not after --from %2</source>
        <translation>--to %1 が --from %2 より後ではありません</translation>
    </message>
    <message>
        <source>--channel %1: the channels are S and V</source>
        <translation>--channel %1: チャンネルは S または V です</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <translation>%1 の %2 行目</translation>
    </message>
    <message>
        <source>%1: %2 holds no second of its day (%3 lines of another date)</source>
        <translation>%1: %2 にはその日の値が１秒もありません（別の日付の行 %3）</translation>
    </message>
    <message>
        <source>%1: %2 ten-minute entries of %3 differ by more than 1 dB from the seconds of %4 (the first at %5)</source>
        <translation>%1: %3 の10分値 %2 個が %4 の毎秒の値の統計と1 dBを超えて異なります（最初は %5）</translation>
    </message>
    <message>
        <source>graph --raw needs --day YYYYMMDD</source>
        <translation>graph --raw には --day YYYYMMDD が必要です</translation>
    </message>
    <message>
        <source>the time history of --raw shows both channels&apos; seconds of one day</source>
        <translation>--raw の時間変化は１日の両チャンネルの毎秒の値を描きます</translation>
    </message>
    <message>
        <source>%1: the graph file ends in .png, .bmp, .jpg or .pdf</source>
        <translation>%1: グラフのファイルは .png .bmp .jpg .pdf のどれかで終わります</translation>
    </message>
    <message>
        <source>usage: moravel-cli events CARD (--day YYYYMMDD | --period FIRST LAST)
                         [--channel S|V] [--threshold DB|ref-10] [--gap SECONDS]
                         [--format text|csv|json]

Prints the events of the raw seconds of each day: runs of seconds above the
threshold, joined where fewer than the gap&apos;s seconds lie between them, with
their start, end, duration, peak and its time, Leq and SEL, and whether an
event of the other channel overlaps them.

  --channel S|V            noise (S) or vibration (V) only
  --threshold DB|ref-10    a level in dB, or each day&apos;s reference value less
                           10 dB (the default)
  --gap SECONDS            runs closer than this are one event (default 5)
  --format text|csv|json   a table (default), CSV in code page 932, or JSON
</source>
        <translation>使い方: moravel-cli events CARD (--day YYYYMMDD | --period FIRST LAST)
                         [--channel S|V] [--threshold DB|ref-10] [--gap SECONDS]
                         [--format text|csv|json]

各日の生データ（毎秒の値）のイベントを表示します: しきい値を超える秒の続き
（間がギャップの秒数より短ければ１つ）ごとに、開始、終了、継続時間、最大値と
その時刻、Leq、SEL、もう一方のチャンネルのイベントと重なるか。

  --channel S|V            騒音（S）または振動（V）のみ
  --threshold DB|ref-10    dB のレベル、またはその日の基準値から 10 dB 引いた値（既定）
  --gap SECONDS            これより短い間のイベントは１つ（既定 5）
  --format text|csv|json   表（既定）、コードページ932のCSV、JSON
</translation>
    </message>
    <message>
        <source>%1, method %2, time window %3
</source>
        <translation>%1、判定方法 %2、時間帯 %3
</translation>
    </message>
    <message>
        <source>: no reference value
</source>
        <translation>: 基準値がありません
</translation>
    </message>
    <message numerus="yes">
        <source>, above %1 dB: %n event(s)
</source>
        <translation>
            <numerusform>、%1 dB 超: イベント %n 件
</numerusform>
        </translation>
    </message>
    <message>
        <source>start     end       seconds   peak  at        Leq    SEL  coinciding
</source>
        <translation>開始      終了      秒数      最大値 時刻     Leq    SEL  同時
</translation>
    </message>
    <message>
        <source>events takes one card directory</source>
        <translation>events にはカードのディレクトリを１つ指定します</translation>
    </message>
    <message>
        <source>--threshold %1: give a level in dB, as 75 or 72.5, or ref-10</source>
        <translation>--threshold %1: 75 や 72.5 のような dB のレベル、または ref-10 を指定します</translation>
    </message>
    <message>
        <source>--gap %1: give whole seconds from 1 to 3600</source>
        <translation>--gap %1: 1 から 3600 までの整数の秒数を指定します</translation>
    </message>
    <message>
        <source>only the summary of --summary judges the entries</source>
        <translation>--summary の集計だけが区間を判定します</translation>
    </message>
    <message>
        <source>--size %1: the size is WxH, from %2x%3 to 8000x8000</source>
        <translation>--size %1: 大きさは %2x%3 から 8000x8000 までの WxH です</translation>
    </message>
    <message>
        <source>%1: samples of %2 that are no level (not a number, 1000 dB or more, or a blank inside a value): %3</source>
        <translation>%1: %2 のレベルでない値（数値でない、1000 dB 以上、値の中に空白がある）: %3 個</translation>
    </message>
    <message>
        <source>%1: samples of %2 past the 60th of their line, which holds one minute: %3</source>
        <translation>%1: %2 の行の 61 個目以降の値（一行は一分です）: %3 個</translation>
    </message>
    <message>
        <source>%1 and %2 do not hold the same times: %3 is not in both</source>
        <translation>%1 と %2 の時刻が一致しません: %3 は一方にしかありません</translation>
    </message>
    <message>
        <source>usage: moravel-cli summary CARD (--day YYYYMMDD | --period FIRST LAST)
                          [--from HH:MM --to HH:MM] [--noise-level NAME]
                          [--vibration-level NAME] [--format text|csv|json]

Prints per day and channel the entries of the time window, those measured, the
energy average of Leq, the maximum of the level and its time, and the runs of
entries above the day&apos;s reference value.

  --noise-level NAME       the noise level examined (default L05)
  --vibration-level NAME   the vibration level examined (default L10)
  --noise-method M         how a ten-minute entry of noise is judged (see below)
  --vibration-method M     how one of vibration is judged
  --maxima-rise DB         a fluctuation rises more than this above its entry&apos;s
                           L90 (default 10)
  --format text|csv|json   a table (default), CSV in code page 932, or JSON

The methods (the maxima are those of the fluctuations of each entry&apos;s raw
seconds: runs of seconds more than --maxima-rise above the entry&apos;s L90, each
its highest second):
  statistic     noise and vibration: the level examined, L05 of noise (the upper
                end of the 90 % range) and L10 of vibration (of the 80 % range),
                for irregular, strongly fluctuating work (the default)
  maxima-mean   noise and vibration: the mean of the maxima, for noise whose
                maxima are about constant and vibration that is periodic or
                intermittent
  maxima-90     noise only: the upper end of the 90 % range of the maxima, for
                intermittent noise whose maxima vary; with 20 maxima or fewer it
                is the highest of them
  lmax          the entry&apos;s Lmax: no rule of the practice, a figure to compare
An entry without a fluctuation has no value by the maxima and is counted apart.
Whatever the method, each day also tells how many entries exceed by Lmax and
(with the raw files) by the maxima methods of its channel, and warns where
those methods exceed and the method chosen does not.
</source>
        <translation>使い方: moravel-cli summary CARD (--day YYYYMMDD | --period FIRST LAST)
                          [--from HH:MM --to HH:MM] [--noise-level NAME]
                          [--vibration-level NAME] [--format text|csv|json]

日とチャンネルごとに、時間帯の区間数、測定された区間数、Leq のエネルギー平均、
レベルの最大値とその時刻、その日の基準値を超えた区間の続きを表示します。

  --noise-level NAME       調べる騒音のレベル（既定 L05）
  --vibration-level NAME   調べる振動のレベル（既定 L10）
  --noise-method M         騒音の10分区間の判定方法（下記）
  --vibration-method M     振動の10分区間の判定方法
  --maxima-rise DB         変動とみなす、区間の L90 からの上がり幅（既定 10）
  --format text|csv|json   表（既定）、コードページ932のCSV、JSON

判定方法（最大値は区間の生データの変動ごとの最大値です。変動とは区間の L90 より
--maxima-rise を超えて高い秒の続きで、その最大値はいちばん高い秒です）:
  statistic     騒音・振動: 調べるレベル。騒音は L05（90%レンジの上端）、振動は
                L10（80%レンジの上端）。不規則に大きく変動する作業に（既定）
  maxima-mean   騒音・振動: 最大値の平均。最大値がほぼ一定の騒音と、周期的・
                間欠的な振動に
  maxima-90     騒音のみ: 最大値の90%レンジの上端。最大値が変わる間欠的な騒音に。
                最大値が20個以下ならそのうち最も高いもの
  lmax          区間の Lmax: 規制の判定方法ではない、比べるための値
変動のない区間は最大値による値がなく、別に数えます。
どの方法でも、各日に Lmax による超過区間数と（生データがあれば）そのチャンネルの
最大値による方法の超過区間数を示し、それらが超えて選んだ方法では超えないときは
警告します。
</translation>
    </message>
    <message>
        <source>%1 %2: vibration is judged by statistic or maxima-mean (or lmax by name); it has no 90 % range of maxima</source>
        <translation>%1 %2: 振動の判定方法は statistic か maxima-mean です（lmax は名前で指定できます）。振動には最大値の90%レンジはありません</translation>
    </message>
    <message>
        <source>%1 %2: noise is judged by statistic, maxima-mean or maxima-90 (or lmax by name)</source>
        <translation>%1 %2: 騒音の判定方法は statistic、maxima-mean、maxima-90 です（lmax は名前で指定できます）</translation>
    </message>
    <message>
        <source>--maxima-rise %1: give a level in dB from 0.1 to 30, to a tenth, as 5 or 7.5</source>
        <translation>--maxima-rise %1: 0.1 から 30 までの dB を 0.1 きざみで指定してください（5 や 7.5 など）</translation>
    </message>
    <message>
        <source>%1: not a PDF file</source>
        <translation>%1: PDFファイルではありません</translation>
    </message>
    <message>
        <source>%1: larger than any report of Moravel (64 MB)</source>
        <translation>%1: Moravel の報告書としては大きすぎます（64 MB）</translation>
    </message>
    <message>
        <source>%1: not a report of Moravel: its cross-reference is a stream, which no report holds</source>
        <translation>%1: Moravel の報告書ではありません: 相互参照がストリームになっています（報告書にはありません）</translation>
    </message>
    <message>
        <source>%1: its streams decode to more than any report holds (16 MB): not read further</source>
        <translation>%1: ストリームを展開すると報告書にありえない大きさ（16 MB 超）になるため、読み込みをやめました</translation>
    </message>
    <message>
        <source>%1: this build reads no PDF files (it is made without a PDF library)</source>
        <translation>%1: この版ではPDFを読み込めません（PDFライブラリなしで作られています）</translation>
    </message>
    <message>
        <source>%1: cannot be read as a PDF: %2</source>
        <translation>%1: PDFとして読み込めません: %2</translation>
    </message>
    <message>
        <source>the number of pages</source>
        <translation>ページ数</translation>
    </message>
    <message>
        <source>the drawing of page %1</source>
        <translation>%1 ページの描画</translation>
    </message>
    <message>
        <source>an annotation on page %1</source>
        <translation>%1 ページの注釈</translation>
    </message>
    <message>
        <source>a font of page %1</source>
        <translation>%1 ページのフォント</translation>
    </message>
    <message>
        <source>a graphics state of page %1</source>
        <translation>%1 ページのグラフィックス状態</translation>
    </message>
    <message>
        <source>an image or form of page %1</source>
        <translation>%1 ページの画像またはフォーム</translation>
    </message>
    <message>
        <source>the resources of page %1</source>
        <translation>%1 ページのリソース</translation>
    </message>
    <message>
        <source>the box %2 of page %1</source>
        <translation>%1 ページのボックス %2</translation>
    </message>
    <message>
        <source>the entry %2 of page %1</source>
        <translation>%1 ページの項目 %2</translation>
    </message>
    <message>
        <source>the document&apos;s entry %1</source>
        <translation>文書の項目 %1</translation>
    </message>
    <message>
        <source>%1: %2 MB, larger than any report of Moravel (64 MB)</source>
        <translation>%1: %2 MB、Moravel の報告書としては大きすぎます（64 MB）</translation>
    </message>
    <message>
        <source>%1 was changed after it was made: %2</source>
        <translation>%1 は作られた後で変更されています: %2</translation>
    </message>
    <message>
        <source>an update was added to its end</source>
        <translation>末尾に更新が追加されています</translation>
    </message>
    <message>
        <source>%1 differs from what the card gives: %2</source>
        <translation>%1 はカードから作られるものと違います: %2</translation>
    </message>
    <message>
        <source>%1: the maxima, the events and the warning of this day are not known</source>
        <translation>%1: この日の最大値、イベント、警告は不明です</translation>
    </message>
    <message>
        <source>%1 changed while it was being edited; nothing was written</source>
        <translation>%1 は編集中に変更されました。何も書き込んでいません</translation>
    </message>
    <message>
        <source>--archive takes a file or a postgresql:// address</source>
        <translation>--archive にはファイルか postgresql:// のアドレスを指定します</translation>
    </message>
    <message>
        <source>--archive: the address holds a password, which every user of this computer could read in the list of processes: keep it in ~/.pgpass, in the file PGPASSFILE names, or in a service file</source>
        <translation>--archive: アドレスにパスワードが含まれています。このコンピューターのどのユーザーもプロセスの一覧で読めてしまいます: パスワードは ~/.pgpass、PGPASSFILE が指すファイル、またはサービスファイルに書いてください</translation>
    </message>
    <message>
        <source>kept in the archive</source>
        <translation>アーカイブに保管</translation>
    </message>
    <message>
        <source>%1: an archived site is on no card: capacity tells the room left on a card in its reader</source>
        <translation>%1: アーカイブの現場はカード上にはありません: capacity はカードリーダーに入っているカードの残り容量を表示します</translation>
    </message>
    <message>
        <source>%1: an archived site keeps its settings file as the card held it: change the card&apos;s and import the card again</source>
        <translation>%1: アーカイブの現場の設定ファイルはカードにあったときのままです: カードの設定ファイルを変更して、カードを取り込み直してください</translation>
    </message>
    <message>
        <source>archive import takes one card directory</source>
        <translation>archive import にはカードのディレクトリを１つ指定します</translation>
    </message>
    <message>
        <source><byte value="xd"/>%1 of %2 days</source>
        <translation><byte value="xd"/>%1 / %2 日</translation>
    </message>
    <message>
        <source>archive: %1</source>
        <translation>アーカイブ: %1</translation>
    </message>
    <message>
        <source>site: %1%2</source>
        <translation>現場: %1%2</translation>
    </message>
    <message>
        <source> (new)</source>
        <translation>（新規）</translation>
    </message>
    <message>
        <source>nothing new: every file of the card is in the archive already</source>
        <translation>新しいものはありません: カードのファイルは全て既にアーカイブにあります</translation>
    </message>
    <message>
        <source>new days</source>
        <translation>新しい日</translation>
    </message>
    <message>
        <source>grown days</source>
        <translation>追記された日</translation>
    </message>
    <message>
        <source>unchanged days</source>
        <translation>変更のない日</translation>
    </message>
    <message>
        <source>days missing before this card</source>
        <translation>このカードより前で欠けている日</translation>
    </message>
    <message>
        <source>damaged, kept as it is: %1</source>
        <translation>破損、そのまま保管: %1</translation>
    </message>
    <message>
        <source>rows of another date: %1</source>
        <translation>別の日付の行: %1</translation>
    </message>
    <message>
        <source>conflicting days</source>
        <translation>競合する日</translation>
    </message>
    <message>
        <source>archive sites takes no arguments</source>
        <translation>archive sites は引数を取りません</translation>
    </message>
    <message>
        <source>archive days takes one site</source>
        <translation>archive days には現場を１つ指定します</translation>
    </message>
    <message>
        <source>damaged: %1</source>
        <translation>破損: %1</translation>
    </message>
    <message>
        <source>conflict</source>
        <translation>競合</translation>
    </message>
    <message>
        <source>archive export takes a site and an output directory</source>
        <translation>archive export には現場と出力先のディレクトリを指定します</translation>
    </message>
    <message>
        <source>archive conflicts takes one site</source>
        <translation>archive conflicts には現場を１つ指定します</translation>
    </message>
    <message>
        <source>newer</source>
        <translation>新しい版</translation>
    </message>
    <message>
        <source>archive resolve takes a site and a day</source>
        <translation>archive resolve には現場と日を指定します</translation>
    </message>
    <message>
        <source>archive resolve: --keep older or --keep newer says which version stands</source>
        <translation>archive resolve: どちらの版を有効にするかを --keep older か --keep newer で指定します</translation>
    </message>
    <message>
        <source>archive rename takes a site and its new name</source>
        <translation>archive rename には現場とその新しい名前を指定します</translation>
    </message>
    <message>
        <source>archive check takes no arguments</source>
        <translation>archive check は引数を取りません</translation>
    </message>
    <message>
        <source>%1: sound</source>
        <translation>%1: 正常です</translation>
    </message>
    <message>
        <source>archive init takes no arguments</source>
        <translation>archive init は引数を取りません</translation>
    </message>
    <message>
        <source>usage: moravel-cli COMMAND ARGUMENTS [OPTIONS]

Reads the memory card of a noise and vibration monitor as Moravel does, without a window.

commands:
  days      CARD                  the measured days of the card, one yyyymmdd a line
  check     CARD                  what the application would reject, and the file system
  csv       CARD OUTDIR SELECTION the CSV files of the export window
  report    CARD FILE SELECTION   the report page as .png, .bmp, .jpg or .pdf
  graph     CARD FILE SELECTION   one graph of the main window as an image
  summary   CARD SELECTION        per day: coverage, energy average, maximum, exceedances
  levels    CARD --day YYYYMMDD   the raw seconds of a day: per step Leq, Lmax, L05 ... L95
  events    CARD SELECTION        the events of the raw seconds: runs above a threshold
  verify    REPORT.pdf CARD       whether the card makes a PDF report as it stands
  settings  CARD                  the settings file MORVEL.TXT, shown or changed with --set
  capacity  CARD                  the free space and the recording days left
  archive   WHAT ...              every card of every site kept: import, sites, days, export
  version                         the version of the application

CARD is a card directory, or archive:SITE for a site of the archive. SELECTION is --day
YYYYMMDD or --period FIRST LAST, days of the card, a period of at most 31 measured days;
summary, events, levels, csv and report --each-day take any period of an archived site.
&quot;moravel-cli COMMAND --help&quot; tells more of a command; --version prints the version.
Exit status: 0 done, 1 failed, 2 a usage error.
</source>
        <translation>使い方: moravel-cli コマンド 引数 [オプション]

騒音振動計のメモリーカードを、もらべると同じように、ウィンドウなしで読みます。

コマンド:
  days      CARD                  カードの測定日を１行に１つ yyyymmdd で表示
  check     CARD                  アプリケーションが受け付けない日とファイル、ファイルシステム
  csv       CARD OUTDIR SELECTION CSV変換ウィンドウのCSVファイル
  report    CARD FILE SELECTION   報告書のページ（.png .bmp .jpg .pdf）
  graph     CARD FILE SELECTION   メインウィンドウのグラフ１つを画像に
  summary   CARD SELECTION        日ごとの測定率、エネルギー平均、最大値、基準値の超過
  levels    CARD --day YYYYMMDD   １日の生データ（毎秒）: 区間ごとの Leq、Lmax、L05 … L95
  events    CARD SELECTION        生データのイベント: しきい値を超える続き
  verify    REPORT.pdf CARD       カードがPDFの報告書をそのとおりに作るか
  settings  CARD                  設定ファイル MORVEL.TXT の表示、--set で変更
  capacity  CARD                  残り容量と記録可能の日数
  archive   WHAT ...              すべての現場のすべてのカードの保存: import、sites、days、export
  version                         アプリケーションのバージョン

CARD はカードのディレクトリ、またはアーカイブの現場を表す archive:SITE です。SELECTION は
--day YYYYMMDD または --period FIRST LAST（カードの測定日、期間は最大３１測定日）です。
アーカイブの現場では、summary、events、levels、csv と report --each-day はどの長さの期間も扱います。
「moravel-cli コマンド --help」でコマンドの説明を、--version でバージョンを表示します。
終了コード: 0 完了、1 失敗、2 使い方の誤り。
</translation>
    </message>
    <message>
        <source>MORAVEL_ARCHIVE: the address holds a password, which belongs in no address: keep it in ~/.pgpass, in the file PGPASSFILE names, or in a service file</source>
        <translation>MORAVEL_ARCHIVE: アドレスにパスワードが含まれています。パスワードはアドレスに書きません: ~/.pgpass、PGPASSFILE が指すファイル、またはサービスファイルに置いてください</translation>
    </message>
    <message>
        <source>the conflicting days differ from the archived ones: both versions are kept and the older one stands (archive conflicts shows them, archive resolve chooses)</source>
        <translation>競合する日はアーカイブにある日と内容が異なります: 両方の版を保存し、古い版を有効のままにしました（archive conflicts で表示、archive resolve で選択）</translation>
    </message>
    <message>
        <source>older</source>
        <translation>古い版</translation>
    </message>
    <message>
        <source>archive rename: a site&apos;s name may not be empty</source>
        <translation>archive rename: 現場名は空にできません</translation>
    </message>
    <message>
        <source>the report (%1, %2, archive:%3)</source>
        <translation>報告書（%1、%2、archive:%3）</translation>
    </message>
    <message>
        <source>usage: moravel-cli check CARD [--raw]

Loads every day as the main window loads it and prints each day the application
would reject with its message, a day whose .LAC and .LVC do not hold the same
times, a broken MORVEL.TXT, and the card&apos;s file system. Exit status 1 when
anything is wrong.

  --raw                    also the samples of a raw file that are no level or lie
                           past the 60th of their line (wrong: exit status 1), and
                           as information the days whose ten-minute entries differ
                           by more than 1 dB from the statistics of the raw
                           seconds (a raw file of another day file)
</source>
        <translation>使い方: moravel-cli check CARD [--raw]

メインウィンドウと同じように全ての日を読み込み、アプリケーションが受け付けない日を
そのメッセージとともに、.LAC と .LVC の時刻が一致しない日、破損した MORVEL.TXT、
カードのファイルシステムを表示します。問題があれば終了コードは 1 です。

  --raw                    生データの、レベルでないサンプルや行の60番目より後の
                           サンプルも表示します（誤り：終了コード 1）。また、10分
                           ごとの値が生データの統計と1 dBを超えて異なる日を情報
                           として表示します（別の日のファイルの生データ）
</translation>
    </message>
    <message>
        <source>levels needs --day YYYYMMDD or --period FIRST LAST</source>
        <translation>levels には --day YYYYMMDD または --period FIRST LAST が必要です</translation>
    </message>
    <message>
        <source>usage: moravel-cli levels CARD (--day YYYYMMDD | --period FIRST LAST)
                         [--from HH:MM[:SS] --to HH:MM[:SS]]
                         [--channel S|V] [--step 1s|10s|1min|10min|1h]
                         [--format text|csv|json]

Prints the raw level files of a day (.LA, .LV, one sample a second) per step: the
valid seconds, Leq (the energy average), Lmax and its time, Lmin and L05, L10, L50,
L90, L95, where L_N is the sample at position ceil(n*N/100) of the n valid samples
sorted from the highest, values to a tenth. A step of 1s prints the samples.
A period prints its measured days one after another, each under its date (CSV: one
heading; JSON: one object with the list of the days).

  --day YYYYMMDD           the day
  --period FIRST LAST      the measured days from FIRST to LAST (a card&apos;s at most
                           31, an archived site&apos;s any number)
  --from, --to HH:MM[:SS]  the interval (default the whole day; --to may be 24:00)
  --channel S|V            one channel (default both)
  --step STEP              1s, 10s, 1min, 10min (default) or 1h
  --format text|csv|json   a table (default), CSV in code page 932, or JSON
</source>
        <translation>使い方: moravel-cli levels CARD (--day YYYYMMDD | --period FIRST LAST)
                         [--from HH:MM[:SS] --to HH:MM[:SS]]
                         [--channel S|V] [--step 1s|10s|1min|10min|1h]
                         [--format text|csv|json]

１日の生データファイル（.LA、.LV、毎秒１つの値）を区間ごとに表示します: 有効秒数、
Leq（エネルギー平均）、Lmax とその時刻、Lmin、L05、L10、L50、L90、L95。L_N は有効な
n 個の値を大きい順に並べた ceil(n*N/100) 番目の値です。値は0.1単位。区間 1s では
値そのものを表示します。期間では測定日を１日ずつ順に、日付の下に表示します（CSV は
見出し１行、JSON は日の一覧を持つ１つのオブジェクト）。

  --day YYYYMMDD           日
  --period FIRST LAST      FIRST から LAST までの測定日（カードでは31日まで、
                           アーカイブの現場では何日でも）
  --from, --to HH:MM[:SS]  区間（既定は１日全体、--to は 24:00 まで）
  --channel S|V            一方のチャンネルだけ（既定は両方）
  --step STEP              1s、10s、1min、10min（既定）、1h
  --format text|csv|json   表（既定）、コードページ932のCSV、JSON
</translation>
    </message>
    <message>
        <source>only the picture of a year (--year) is judged</source>
        <translation>判定するのは年間の図（--year）だけです</translation>
    </message>
    <message>
        <source>usage: moravel-cli graph CARD FILE (--day YYYYMMDD | --period FIRST LAST)
                        --channel S|V [OPTIONS]

Writes one graph of the main window as a .png, .bmp or .jpg image.

  --channel S|V            noise (S) or vibration (V)
  --size WxH               the size in pixels (default 930x239, a period 945x249)
  --lines                  a day as lines of the series, not bars
  --level NAME             the level of the bars of a day
  --series NAME,...        the levels drawn as lines

usage: moravel-cli graph CARD FILE --raw --day YYYYMMDD
                        [--from HH:MM[:SS] --to HH:MM[:SS]] [--size WxH]

With --raw, the time history of the day&apos;s seconds, noise above vibration, as
the page 時間変化 shows it, as an image or a .pdf; --from and --to give any
second (default the whole day), --size the picture (default 1044x404).

usage: moravel-cli graph CARD FILE --year YYYY [--size WxH] [--from HH:00
                        --to HH:00] [--noise-level NAME] [--vibration-level NAME]
                        [--noise-method M] [--vibration-method M]

With --year, the year at a glance as the page 年間 shows it, as an image or a
one-page .pdf (default 980x490): every day&apos;s noise and vibration judged as
summary judges them (within, exceeded, warned of by the maxima, not recorded, or
a day that cannot be read) with its highest judged level.
</source>
        <translation>使い方: moravel-cli graph CARD FILE (--day YYYYMMDD | --period FIRST LAST)
                        --channel S|V [オプション]

メインウィンドウのグラフ１つを .png .bmp .jpg の画像に書き込みます。

  --channel S|V            騒音（S）または振動（V）
  --size WxH               ピクセル単位の大きさ（既定 930x239、期間 945x249）
  --lines                  １日を棒ではなく系列の折れ線に
  --level NAME             １日の棒グラフのレベル
  --series NAME,...        折れ線で描くレベル

使い方: moravel-cli graph CARD FILE --raw --day YYYYMMDD
                        [--from HH:MM[:SS] --to HH:MM[:SS]] [--size WxH]

--raw では、その日の毎秒の値の時間変化（騒音の下に振動）を、ページ「時間変化」と
同じように画像または .pdf に書き込みます。--from と --to は任意の秒（既定は１日
全体）、--size は図の大きさ（既定 1044x404）です。

使い方: moravel-cli graph CARD FILE --year YYYY [--size WxH] [--from HH:00
                        --to HH:00] [--noise-level NAME] [--vibration-level NAME]
                        [--noise-method M] [--vibration-method M]

--year では、ページ「年間」と同じ１年の一覧を画像または１ページの .pdf（既定
980x490）に書き込みます。各日の騒音と振動を summary と同じように判定し（基準値
以内、超過、最大値による警告、記録なし、読めない日）、その日の判定値の最大を
添えます。
</translation>
    </message>
    <message>
        <source>the picture of --year shows every day of the year, both channels</source>
        <translation>--year の図は１年のすべての日を両チャンネルで示します</translation>
    </message>
    <message>
        <source>--year %1: a year is four digits, as 2024</source>
        <translation>--year %1: 年は 2024 のように４桁です</translation>
    </message>
    <message>
        <source>%1: no day of %2 is there</source>
        <translation>%1: %2年の日がありません</translation>
    </message>
    <message>
        <source>archive record takes a site</source>
        <translation>archive record には現場を指定します</translation>
    </message>
    <message>
        <source>archive record: one of ITEM=VALUE (with --day or --calibration), --history, --export, --import or --check at a time</source>
        <translation>archive record: ITEM=VALUE（--day か --calibration と共に）、--history、--export、--import、--check のどれか１つを指定します</translation>
    </message>
    <message>
        <source>archive record: --day and --calibration take ITEM=VALUE to set</source>
        <translation>archive record: --day と --calibration には設定する ITEM=VALUE が要ります</translation>
    </message>
    <message>
        <source>archive record: &quot;%1&quot; is no ITEM=VALUE</source>
        <translation>archive record: 「%1」は ITEM=VALUE ではありません</translation>
    </message>
    <message numerus="yes">
        <source>%n value(s) changed</source>
        <translation>
            <numerusform>%n 件の値を変更しました</numerusform>
        </translation>
    </message>
    <message>
        <source>archive record --check takes the period as --from D --to D</source>
        <translation>archive record --check には期間を --from D --to D で指定します</translation>
    </message>
    <message>
        <source>measured after the verification expired on %1: %2</source>
        <translation>検定の有効期限（%1）を過ぎて測定した日: %2</translation>
    </message>
    <message>
        <source>no calibration check from %1 to %2</source>
        <translation>%1 から %2 までに校正確認がありません</translation>
    </message>
    <message>
        <source>measured without any weather: %1</source>
        <translation>天気の記録がない測定日: %1</translation>
    </message>
    <message>
        <source>archive takes what to do: init, import, sites, days, export, conflicts, resolve, rename, check or record</source>
        <translation>archive には操作を指定します: init、import、sites、days、export、conflicts、resolve、rename、check、record のどれか</translation>
    </message>
    <message>
        <source>archive %1: unknown; init, import, sites, days, export, conflicts, resolve, rename, check or record</source>
        <translation>archive %1: そのような操作はありません。操作は init、import、sites、days、export、conflicts、resolve、rename、check、record のどれかです</translation>
    </message>
    <message>
        <source>usage: moravel-cli archive WHAT ... [--archive PATH|postgresql://HOST/DATABASE]

Keeps every file of every card of every site byte for byte, to read them when the
card has long been overwritten.

  init                         makes the archive where there is none
  import CARD [--site NAME] [--quiet]
                               takes in a card: new days, grown days (the card read
                               again later that day) and conflicting days (both kept,
                               the older one stands; exit 1); nothing is deleted; a
                               progress line on a terminal unless --quiet
  sites                        per site: name, first and last day, days, imports, the
                               last import
  days SITE [--from D --to D]  per day: channels, entries, raw files, damage, conflict
  export SITE DIR [--from D --to D] [--quiet]
                               the site&apos;s files as a card folder, as they were imported
                               (--quiet: without the list of files written)
  conflicts SITE               both versions of every conflicting file: the older, which
                               stands, and the newer
  resolve SITE DAY --keep older|newer
                               which version of a conflicting day stands
  rename SITE NEWNAME          renames a site
  check                        the database&apos;s own check, every stored file re-hashed
  record SITE                  the measurement record: the site&apos;s items, the calibration
                               checks and the days&apos; weather and work
  record SITE [--day D|--calibration D] ITEM=VALUE ...
                               sets items (an empty VALUE clears one); every earlier
                               value stays in the history
  record SITE --history        every value given, with when and by whom
  record SITE --export FILE [--from D --to D]
                               the days&apos; record as CSV, one row a day
  record SITE --import FILE    the days&apos; record from such a CSV file (an empty cell
                               clears the item)
  record SITE --check --from D --to D
                               the record&apos;s warnings for the period&apos;s measured days

The record&apos;s items: the site&apos;s instrument_kind, instrument_model, instrument_maker,
instrument_serial, time_weighting, verification_expiry (yyyymmdd), position, height
(m), boundary_distance (m), background_noise (dB), background_vibration (dB),
pickup_placement; a day&apos;s weather, wind_direction, wind_speed (m/s), temperature,
humidity (%), pressure (hPa), work, notes; a calibration check&apos;s reference (dB),
reading (dB), by.

A site is named at its first import from MORVEL.TXT&apos;s 現場名, 測定場所 and 測定位置
unless --site names it. Every command that reads a card reads an archived site as
archive:SITE, for instance: moravel-cli summary archive:SITE --period 20240401 20240430

The archive is --archive, else MORAVEL_ARCHIVE, else the user&apos;s data folder
(~/.local/share/moravel/archive.sqlite; %LOCALAPPDATA%\Moravel\archive.sqlite on
Windows). A PostgreSQL server is given as a libpq URI; its password comes from
~/.pgpass, PGPASSFILE or a service file, never from the URI.
</source>
        <translation>使い方: moravel-cli archive WHAT ... [--archive PATH|postgresql://HOST/DATABASE]

すべての現場のすべてのカードの全ファイルをバイト単位でそのまま保存し、カードが上書きされた
後でも読めるようにします。

  init                         アーカイブがなければ作成
  import CARD [--site NAME] [--quiet]
                               カードを取り込み: 新しい日、追記された日（同じ日のうちに
                               カードをもう一度読んだもの）、競合する日（両方の版を保存し、
                               古い版が有効、終了コード 1）。何も削除しません。端末では
                               --quiet がなければ進み具合を表示
  sites                        現場ごと: 名前、最初と最後の日、日数、取り込み回数、最後の
                               取り込み
  days SITE [--from D --to D]  日ごと: チャンネル、区間、生データ、破損、競合
  export SITE DIR [--from D --to D] [--quiet]
                               現場のファイルを取り込んだときのままカードのフォルダーに
                               書き出し（--quiet: 書いたファイルの一覧なし）
  conflicts SITE               競合するファイルごとに両方の版: 有効な古い版と新しい版
  resolve SITE DAY --keep older|newer
                               競合する日のどちらの版を有効にするか
  rename SITE NEWNAME          現場の名前を変更
  check                        データベース自体の検査と、保存した全ファイルのハッシュの再計算
  record SITE                  測定の記録: 現場の項目、校正の確認、日ごとの気象と作業
  record SITE [--day D|--calibration D] ITEM=VALUE ...
                               項目を設定（VALUE が空なら消去）。以前の値は履歴に残ります
  record SITE --history        これまでに設定した全ての値と、設定した日時と人
  record SITE --export FILE [--from D --to D]
                               日ごとの記録を CSV に、１日１行
  record SITE --import FILE    日ごとの記録をその形の CSV ファイルから（空のセルは項目を
                               消去）
  record SITE --check --from D --to D
                               期間の測定日についての記録の警告

記録の項目: 現場の instrument_kind（測定器の種類）、instrument_model（型式）、
instrument_maker（製造者）、instrument_serial（製造番号）、time_weighting（時間重み付け）、
verification_expiry（検定有効期限、yyyymmdd）、position（測定位置の説明）、height（地上高 m）、
boundary_distance（敷地境界からの距離 m）、background_noise（暗騒音 dB）、
background_vibration（暗振動 dB）、pickup_placement（ピックアップの設置）。日の weather（天気）、
wind_direction（風向）、wind_speed（風速 m/s）、temperature（気温）、humidity（湿度 %）、
pressure（気圧 hPa）、work（作業内容）、notes（備考）。校正の確認の reference（基準レベル dB）、
reading（指示値 dB）、by（確認者）。

現場の名前は、最初の取り込みのときに MORVEL.TXT の現場名、測定場所、測定位置から付けます
（--site で指定しないとき）。カードを読むどのコマンドも、アーカイブの現場を archive:SITE で
読みます。例: moravel-cli summary archive:SITE --period 20240401 20240430

アーカイブは --archive、なければ MORAVEL_ARCHIVE、なければユーザーのデータフォルダー
（~/.local/share/moravel/archive.sqlite。Windows では %LOCALAPPDATA%\Moravel\archive.sqlite）
です。PostgreSQL サーバーは libpq の URI で指定します。パスワードは URI ではなく
~/.pgpass、PGPASSFILE またはサービスファイルから取ります。
</translation>
    </message>
    <message>
        <source>measurement record, %1: &quot;%2&quot; in the report, &quot;%3&quot; now</source>
        <translation>測定記録、%1: 報告書では「%2」、現在は「%3」</translation>
    </message>
    <message>
        <source>measurement record: as the report shows it</source>
        <translation>測定記録: 報告書のとおりです</translation>
    </message>
    <message>
        <source>usage: moravel-cli verify REPORT.pdf CARD [--quiet]

Whether the card makes the PDF report: every card file the report records as
it read it, no day file of its period added or missing, MORVEL.TXT as it was,
and every page as the card&apos;s data draws it with the choices the report
records. Exit status 1 with the reason otherwise, also for a file that is not
a PDF, is damaged or was not made by moravel-cli report. A report of --record
is also proven against the site&apos;s measurement record as it stands.

  --quiet                  print nothing but a failure
</source>
        <translation>使い方: moravel-cli verify REPORT.pdf CARD [--quiet]

カードがPDFの報告書をそのとおりに作るかを調べます: 報告書が記録したカードのファイルが全て
読んだとおりで、期間の日ファイルに増減がなく、MORVEL.TXT がそのときのままで、記録された選択で
カードのデータが描くとおりに全てのページがなっているか。そうでなければ理由とともに終了コード 1、
PDFでないファイル、壊れたファイル、moravel-cli report で作られていないファイルも同じです。
--record の報告書は、現場の測定記録の現在の値とも照らし合わせます。

  --quiet                  失敗のほかは何も表示しない
</translation>
    </message>
    <message>
        <source>usage: moravel-cli report CARD FILE (--day YYYYMMDD | --period FIRST LAST) [OPTIONS]

Writes the report page of the print window: an A4 page as a .png, .bmp or .jpg
image at 144 dots to the inch, or a .pdf of lines and text that records the card
files it was made from (see verify). The directory of FILE is made if it is
missing.

  --kind full|graph|table  graphs and tables (full, the default), graphs, tables
  --lines                  the graphs of a day as lines of the series, not bars
  --noise-level NAME       the level of the noise bars and table (default L05)
  --vibration-level NAME   the level of the vibration bars and table (default L10)
  --series NAME,...        the levels drawn as lines (Le for noise only)
  --columns NAME,...       the columns of the period table of --kind table
                           (Le for noise only)
  --each-day               with --period and a .pdf: one day page per day
  --summary                with a .pdf: the compliance summary&apos;s pages after
                           the report&apos;s pages, then the year at a glance of
                           each year its days fall in
  --noise-method M, --vibration-method M, --maxima-rise DB
                           with --summary: how its entries are judged, as for
                           summary
  --record                 with archive:SITE, --period and a .pdf: the report of
                           the period for an authority: a cover with the site&apos;s
                           measurement record and how each channel is judged,
                           per month a table of the days, the days&apos; record, the
                           year at a glance, the runs above the reference and
                           what the record lacks; pages numbered n / N
</source>
        <translation>使い方: moravel-cli report CARD FILE (--day YYYYMMDD | --period FIRST LAST) [オプション]

印刷ウィンドウの報告書のページを書き込みます。.png .bmp .jpg は 144 dpi の A4 の画像、
.pdf は線と文字で描かれ、元になったカードのファイルを記録します（verify を参照）。
FILE のディレクトリがなければ作成します。

  --kind full|graph|table  グラフと表（full、既定）、グラフ、表
  --lines                  １日のグラフを棒ではなく系列の折れ線に
  --noise-level NAME       騒音の棒グラフと表のレベル（既定 L05）
  --vibration-level NAME   振動の棒グラフと表のレベル（既定 L10）
  --series NAME,...        折れ線で描くレベル（Le は騒音のみ）
  --columns NAME,...       --kind table の期間の表の列（Le は騒音のみ）
  --each-day               --period と .pdf で、１日ごとに１ページ
  --summary                .pdf で、報告書のページの後に集計のページと、
                           その日のある年ごとの年間の判定のページ
  --noise-method M, --vibration-method M, --maxima-rise DB
                           --summary で、区間の判定方法（summary と同じ）
  --record                 archive:SITE、--period、.pdf で、官公庁に出す期間報告書:
                           現場の測定記録と各チャンネルの判定方法の表紙、月ごとの日の
                           表、日々の記録、年間の判定、基準値を超えた区間、記録に足りない
                           もの。ページ番号は n / N
</translation>
    </message>
    <message>
        <source>--record reads the measurement record of an archived site: give archive:SITE</source>
        <translation>--record はアーカイブの現場の測定記録を読みます: archive:SITE を指定してください</translation>
    </message>
    <message>
        <source>--record makes the report of a period: give --period FIRST LAST</source>
        <translation>--record は期間の報告書を作ります: --period FIRST LAST を指定してください</translation>
    </message>
    <message>
        <source>--record makes a .pdf file</source>
        <translation>--record は .pdf のファイルを作ります</translation>
    </message>
    <message>
        <source>%1 does not go with --record: the period&apos;s report has pages of its own</source>
        <translation>%1 は --record と一緒に指定できません: 期間報告書には独自のページがあります</translation>
    </message>
    <message>
        <source>--period: %1 is before %2</source>
        <translation>--period: %1 は %2 より前です</translation>
    </message>
    <message>
        <source>--period %1 %2: the site has no measured day in it</source>
        <translation>--period %1 %2: この期間に現場の測定日がありません</translation>
    </message>
</context>
<context>
    <name>PdfDamage</name>
    <message>
        <source>a string of its trailer does not end</source>
        <translation>トレーラーの文字列が終わっていません</translation>
    </message>
    <message>
        <source>its trailer is not in order</source>
        <translation>トレーラーの形式が正しくありません</translation>
    </message>
    <message>
        <source>its trailer nests too deep</source>
        <translation>トレーラーの入れ子が深すぎます</translation>
    </message>
    <message>
        <source>its trailer does not end</source>
        <translation>トレーラーが終わっていません</translation>
    </message>
    <message>
        <source>it has no startxref at its end</source>
        <translation>末尾に startxref がありません</translation>
    </message>
    <message>
        <source>its startxref gives no offset</source>
        <translation>startxref が位置を示していません</translation>
    </message>
    <message>
        <source>its cross-reference sections cannot be followed</source>
        <translation>相互参照セクションをたどれません</translation>
    </message>
    <message>
        <source>its cross-reference is not where the file says</source>
        <translation>相互参照がファイルの示す位置にありません</translation>
    </message>
    <message>
        <source>its cross-reference table is damaged</source>
        <translation>相互参照表が破損しています</translation>
    </message>
    <message>
        <source>its cross-reference table is cut short</source>
        <translation>相互参照表が途中で切れています</translation>
    </message>
    <message>
        <source>its trailer is no dictionary</source>
        <translation>トレーラーが辞書ではありません</translation>
    </message>
    <message>
        <source>its trailer&apos;s /Prev is no offset</source>
        <translation>トレーラーの /Prev が位置ではありません</translation>
    </message>
    <message>
        <source>its metadata cannot be decoded</source>
        <translation>メタデータを復号できません</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>破損しています</translation>
    </message>
</context>
</TS>
