create or replace procedure p as
begin
  null; -- ;
end;
/
select q'[a;b]', "x;y" from dual where a = :id and b = :ID;
insert into t values (:1, ':no');
