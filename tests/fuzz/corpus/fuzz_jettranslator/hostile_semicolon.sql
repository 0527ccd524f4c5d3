insert into [T]] ; drop table [t]]] ([uno;dos], [-- nota], [línea
nueva]) values (?, ?, ?)