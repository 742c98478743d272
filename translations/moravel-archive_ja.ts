<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Archive</name>
    <message>
        <source>the archive&apos;s address holds a password, which every user of this computer could read in the list of processes: keep it in ~/.pgpass, in the file PGPASSFILE names, or in a service file</source>
        <translation>アーカイブのアドレスにパスワードが含まれています。このコンピューターのどのユーザーもプロセスの一覧で読めてしまいます: パスワードは ~/.pgpass、PGPASSFILE が指すファイル、またはサービスファイルに書いてください</translation>
    </message>
    <message>
        <source>%1: there is no archive here yet: import a card first (moravel-cli archive import CARD)</source>
        <translation>%1: ここにはまだアーカイブがありません: 先にカードを取り込んでください（moravel-cli archive import CARD）</translation>
    </message>
    <message>
        <source>%1: the archive is on a file system where SQLite cannot lock it safely (%2): it is only read there. For an archive shared by several computers use a PostgreSQL server (--archive postgresql://HOST/DATABASE)</source>
        <translation>%1: アーカイブが SQLite では安全にロックできないファイルシステム（%2）にあるため、読むだけにします。何台かのコンピューターで共有するアーカイブには PostgreSQL サーバーを使ってください（--archive postgresql://HOST/DATABASE）</translation>
    </message>
    <message>
        <source>%1: this is no archive of Moravel (%2)</source>
        <translation>%1: もらべるのアーカイブではありません（%2）</translation>
    </message>
    <message>
        <source>%1: the archive was made by a newer Moravel (its form %2, this one knows %3): use that version or a newer one</source>
        <translation>%1: このアーカイブは新しいもらべるで作られています（形式 %2、このもらべるが扱えるのは形式 %3 まで）: そのバージョン以降を使ってください</translation>
    </message>
    <message>
        <source>%1: this is no archive of Moravel</source>
        <translation>%1: もらべるのアーカイブではありません</translation>
    </message>
    <message>
        <source>%1: the stored file %2 is missing</source>
        <translation>%1: 保存されたファイル %2 がありません</translation>
    </message>
    <message>
        <source>%1: the stored file %2 is damaged</source>
        <translation>%1: 保存されたファイル %2 は壊れています</translation>
    </message>
    <message>
        <source>%1: the archive holds no site named &quot;%2&quot;</source>
        <translation>%1: アーカイブに「%2」という現場はありません</translation>
    </message>
    <message>
        <source>%1: the folder holds no file of a card</source>
        <translation>%1: このフォルダーにはカードのファイルがありません</translation>
    </message>
    <message>
        <source>%1: the card names no site (MORVEL.TXT and the day files have no 現場名, 測定場所 or 測定位置): name one with --site NAME</source>
        <translation>%1: カードに現場の名前がありません（MORVEL.TXT にも日ファイルにも現場名、測定場所、測定位置がありません）: --site NAME で名前を付けてください</translation>
    </message>
    <message>
        <source>%1: the day %2 of &quot;%3&quot; holds no conflict</source>
        <translation>%1: 「%3」の %2 には競合がありません</translation>
    </message>
    <message>
        <source>%1: a site named &quot;%2&quot; is there already</source>
        <translation>%1: 「%2」という現場はすでにあります</translation>
    </message>
</context>
<context>
    <name>MeasurementRecord</name>
    <message>
        <source>%1: no such item of the record</source>
        <translation>%1: 記録にそのような項目はありません</translation>
    </message>
    <message>
        <source>%1: no day of the calendar (yyyymmdd)</source>
        <translation>%1: 暦にない日です（yyyymmdd）</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is no number (as 12, -3.5 or 1013.2)</source>
        <translation>%1: 「%2」は数値ではありません（12、-3.5、1013.2 のように）</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is no day of the calendar (yyyymmdd)</source>
        <translation>%1: 「%2」は暦にない日です（yyyymmdd）</translation>
    </message>
    <message>
        <source>%1: a value is one line, without control characters</source>
        <translation>%1: 値は１行で、制御文字は使えません</translation>
    </message>
    <message>
        <source>%1: a value is at most 1000 characters</source>
        <translation>%1: 値は 1000 文字までです</translation>
    </message>
    <message>
        <source>the CSV file holds no header</source>
        <translation>CSV ファイルに見出しの行がありません</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; is no column of a day&apos;s record</source>
        <translation>%1 行目: 「%2」は日の記録の列ではありません</translation>
    </message>
    <message>
        <source>line %1: the header names no column 日付</source>
        <translation>%1 行目: 見出しに「日付」の列がありません</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; is no date (yyyy/mm/dd)</source>
        <translation>%1 行目: 「%2」は日付ではありません（yyyy/mm/dd）</translation>
    </message>
    <message>
        <source>line %1: the day %2 is there twice</source>
        <translation>%1 行目: %2 の日が２回あります</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>%1 行目: %2</translation>
    </message>
</context>
</TS>
