create trigger tr after insert on t begin update u set n = n + 1; end;
select ID, PIC from PHOTOS as p where ID > ? order by ID limit 5;
